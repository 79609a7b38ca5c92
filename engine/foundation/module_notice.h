#pragma once
// Says in the trace log why a module found under its name was not loaded
// (see TPlatformModule::LastRefusal): a missing module is no news, but a
// FIFO or a broken file in its place is something the user should learn.

// Traces the calling thread's last module refusal, when there is one.
void TraceModuleRefusal();
