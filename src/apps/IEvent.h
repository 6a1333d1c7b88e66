/*
 * The interface through which game events reach analytics services. A caller holding an
 * implementation picks the method for the kind of event and passes plain values or an info record,
 * and the implementation decides the event name, parameters and delivery. Nothing is returned, so
 * a sender can report a failure only by throwing.
 */
#pragma once

#include <string>

#include "apps/AdType.h"
#include "apps/ErrorSeverity.h"
#include "apps/EventADSName.h"
#include "apps/EventADSResult.h"
#include "apps/InAppInfo.h"
#include "apps/ProgressCompletedInfo.h"
#include "apps/ProgressFailedInfo.h"
#include "apps/ProgressStartInfo.h"
#include "apps/SessionStatue.h"
#include "platform/analytics/AnalyticsParameters.h"

namespace apps {

// An analytics sender: turns each event of the event logger into the calls
// of its own service (or a log line).
class IEvent {
public:
    virtual ~IEvent() = default;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& dictionary) = 0;
    virtual void SessionEvent(const std::string& sessionName, SessionStatue statue) = 0;
    virtual void ProgressStartedEvent(const ProgressStartInfo& progressInfo) = 0;
    virtual void ProgressFailedEvent(const ProgressFailedInfo& progressInfo) = 0;
    virtual void ProgressCompletedEvent(const ProgressCompletedInfo& progressInfo) = 0;
    virtual void ErrorEvent(ErrorSeverity severity, const std::string& message) = 0;
    // Takes the record by value, so an implementation owns its copy, while the progress records
    // come by reference and are valid for sure only during the call.
    virtual void IAPEvent(InAppInfo info) = 0;
    virtual void AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                         EventADSResult result) = 0;
};

}  // namespace apps
