#pragma once
// How many times a clock has been installed (platform/SystemClock.h). What is
// derived from earlier readings of the clock (e.g. the last item index given)
// starts anew when this changes, as it would on a terminal started anew.
int ClockGeneration();
