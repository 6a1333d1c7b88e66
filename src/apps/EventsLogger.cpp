/*
 * Hands every analytics event to all registered senders and remembers which sessions are open. The
 * public event methods wrap their arguments in a lambda for FanOut, which calls the senders from
 * the last added to the first. SessionEvent also maintains the list of open names, which
 * CompleteAllSessions uses to close whatever is left. Senders and open sessions are static state,
 * kept until Shutdown.
 */
#include "apps/EventsLogger.h"

#include <algorithm>

#include "apps/exception/ArrayHasObjectNullException.h"
#include "platform/core/Exceptions.h"

namespace apps {

template <class F>
void EventsLogger::FanOut(F&& send) {
    // A sender may add senders while it handles the event: they hear the next one.
    const auto senders = _eventLoggers;
    // With Tenjin added first and the debug sender last, the debug sender hears each event first.
    // The copied shared pointers also keep the senders alive if the list is cleared meanwhile.
    for (auto it = senders.rbegin(); it != senders.rend(); ++it) send(**it);
}

void EventsLogger::AddEvent(std::shared_ptr<IEvent> eventLogger) {
    // Null is refused here because FanOut dereferences every entry unchecked. Duplicates are
    // accepted, and a sender added twice hears each event twice.
    if (!eventLogger) throw platform::ArgumentNullException("eventLogger");
    _eventLoggers.push_back(std::move(eventLogger));
}

void EventsLogger::AddEvents(const std::vector<std::shared_ptr<IEvent>>* eventLoggers) {
    if (!eventLoggers) throw platform::ArgumentNullException("eventLoggers");
    for (const auto& e : *eventLoggers) {
        // Entries before the null one stay registered: for a, null, b the call adds a, then
        // throws.
        if (!e) throw exception::ArrayHasObjectNullException("One of objects in array has null value.");
        _eventLoggers.push_back(e);
    }
}

void EventsLogger::CustomEvent(const std::string& eventName) {
    FanOut([&](IEvent& e) { e.CustomEvent(eventName); });
}
void EventsLogger::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& values) {
    FanOut([&](IEvent& e) { e.CustomEvent(eventName, values); });
}

void EventsLogger::SessionEvent(const std::string& sessionName, SessionStatue statue) {
    if (statue == SessionStatue::Completed) {
        // Only the first match is removed, so a name started twice needs two completions. A name
        // that is not open is still sent on to the senders.
        auto it = std::find(_activeStatues.begin(), _activeStatues.end(), sessionName);
        if (it != _activeStatues.end()) _activeStatues.erase(it);
    } else if (statue == SessionStatue::Started) {
        _activeStatues.push_back(sessionName);
    }
    FanOut([&](IEvent& e) { e.SessionEvent(sessionName, statue); });
}

void EventsLogger::CompleteAllSessions() {
    // The loop runs over a copy, so a sender that starts or completes a session during the call
    // cannot disturb it. A name that is open twice is completed twice.
    const auto names = _activeStatues;
    for (const std::string& name : names) FanOut([&](IEvent& e) { e.SessionEvent(name, SessionStatue::Completed); });
    _activeStatues.clear();
}

void EventsLogger::ProgressStartEvent(const ProgressStartInfo& progressInfo) {
    FanOut([&](IEvent& e) { e.ProgressStartedEvent(progressInfo); });
}
void EventsLogger::ProgressFailedEvent(const ProgressFailedInfo& progressInfo) {
    FanOut([&](IEvent& e) { e.ProgressFailedEvent(progressInfo); });
}
void EventsLogger::ProgressCompletedEvent(const ProgressCompletedInfo& progressInfo) {
    FanOut([&](IEvent& e) { e.ProgressCompletedEvent(progressInfo); });
}
void EventsLogger::ErrorEvent(ErrorSeverity severity, const std::string& message) {
    FanOut([&](IEvent& e) { e.ErrorEvent(severity, message); });
}
void EventsLogger::IAPEvent(const InAppInfo& info) {
    // Senders take the info by value, so each works on its own copy.
    FanOut([&](IEvent& e) { e.IAPEvent(info); });
}
void EventsLogger::AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                           EventADSResult result) {
    FanOut([&](IEvent& e) { e.AdEvent(eventADSName, adType, placement, result); });
}

// Open sessions are forgotten without a Completed event; call CompleteAllSessions first if senders
// should hear of them.
void EventsLogger::Shutdown() {
    _eventLoggers.clear();
    _activeStatues.clear();
}

}  // namespace apps
