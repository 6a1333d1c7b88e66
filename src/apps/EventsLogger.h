#pragma once
// The single entry for analytics events: each event is handed, unchanged, to
// every registered sender, from the last added to the first. An error from a
// sender is not caught: it ends that event's fan-out (the senders added
// before it get nothing) and reaches the caller.

#include <memory>
#include <string>
#include <vector>

#include "apps/IEvent.h"

namespace apps {

class EventsLogger {
public:
    static bool isHasLoggers() { return !_eventLoggers.empty(); }
    static int32_t totalLoggers() { return static_cast<int32_t>(_eventLoggers.size()); }

    // A null sender raises the null-argument error.
    static void AddEvent(std::shared_ptr<IEvent> eventLogger);
    // A null list raises the null-argument error; the entries are added in
    // order and the first null one raises ArrayHasObjectNullException, the
    // entries before it staying registered.
    static void AddEvents(const std::vector<std::shared_ptr<IEvent>>* eventLoggers);
    static void AddEvents(const std::vector<std::shared_ptr<IEvent>>& eventLoggers) { AddEvents(&eventLoggers); }
    static void ClearEvents() { _eventLoggers.clear(); }

    static void CustomEvent(const std::string& eventName);
    static void CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& values);
    // Started: the name joins the active sessions; Completed: its first
    // occurrence leaves them. Then the event goes to every sender.
    static void SessionEvent(const std::string& sessionName, SessionStatue statue);
    // Sends a completion for every active session, in the order started.
    static void CompleteAllSessions();
    static void ProgressStartEvent(const ProgressStartInfo& progressInfo);
    static void ProgressFailedEvent(const ProgressFailedInfo& progressInfo);
    static void ProgressCompletedEvent(const ProgressCompletedInfo& progressInfo);
    static void ErrorEvent(ErrorSeverity severity, const std::string& message);
    static void IAPEvent(const InAppInfo& info);
    static void AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement, EventADSResult result);

    static const std::vector<std::string>& ActiveSessions() { return _activeStatues; }
    // Forgets senders and sessions: the run that registered them has ended.
    static void Shutdown();

private:
    template <class F>
    static void FanOut(F&& send);

    // The last added is on top (the back).
    static inline std::vector<std::shared_ptr<IEvent>> _eventLoggers;
    static inline std::vector<std::string> _activeStatues;
};

}  // namespace apps
