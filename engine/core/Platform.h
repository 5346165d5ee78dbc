#pragma once
// What the program tells the platform it runs on. The desktop needs none of it; the
// browser's page shows the frame rate and reads what a run wrote when it ends (the
// browser may keep the runtime alive after main, so exit callbacks cannot be relied on).
namespace platform {
// After each frame handed to the display.
void FramePresented();
// As the program ends, with its exit status.
void ProgramEnded(int status);
}  // namespace platform
