// The programs' screen on the page: always the canvas.
#include "platform/text_screen/host_screen.hpp"

#include "platform/web/canvas/canvas_screen.hpp"

namespace text_screen {

std::unique_ptr<HostScreen> open_host_screen(const ScreenOptions& options) { return std::make_unique<canvas::CanvasScreen>(options); }

}  // namespace text_screen
