/*
 * A per-thread pointer names the current environment, else a per-thread default; each scope
 * restores the pointer it replaced, so scopes nest.
 */
#include "platform/Environment.h"

namespace velmo {

namespace {
thread_local Environment* current = nullptr;
}

Environment& CurrentEnvironment()
{
    if (current) return *current;
    thread_local Environment own;
    return own;
}

EnvironmentScope::EnvironmentScope(Environment& env) : previous_(current) { current = &env; }

EnvironmentScope::~EnvironmentScope() { current = previous_; }

} // namespace velmo
