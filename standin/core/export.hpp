// Visibility of the stand-in core's entry points.
#pragma once
#define RVN_CORE_EXPORT extern "C" __attribute__((visibility("default")))
