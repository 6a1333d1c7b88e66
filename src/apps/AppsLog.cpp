/*
 * Looks up the current runtime on every call, so no log pointer outlives a run.
 */
#include "apps/AppsLog.h"

#include "platform/core/Runtime.h"

namespace apps {

void WriteLog(const std::string& text) {
    if (platform::Runtime* rt = platform::Runtime::CurrentOrNull()) rt->GetLog().Info(text);
}

}  // namespace apps
