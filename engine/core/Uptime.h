#pragma once

namespace eng {

// Milliseconds since the program's static data was set up, a few milliseconds after the
// process started (what the dynamic loader did before is not counted).
double MillisecondsSinceStart();

}  // namespace eng
