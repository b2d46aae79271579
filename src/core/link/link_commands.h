#pragma once
// The two commands that talk to the radio, up to the point where the progress window
// takes over and starts the exchange.

namespace rv38 {

struct AppContext;
struct RadioImage;
class LinkEngine;
class SerialPort;
enum class PortNaming;

// Read from the radio: offers a modified document for saving (Cancel, or a failed save,
// stops before the port is opened), opens the port, asks for confirmation and prepares the
// image.
// True when the progress window must now be shown (its loading starts the exchange).
bool BeginRead(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming);
// Write to the radio, after the editors have committed their pending edits. The document
// is turned into the image only once the radio has identified itself.
bool BeginWrite(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming);
// Write an image to the radio byte for byte (a backup restored): the same confirmation and
// identification check as BeginWrite, and the document stays as it is.
bool BeginImageWrite(AppContext& app, LinkEngine& engine, SerialPort& port, PortNaming naming, const RadioImage& image);

}  // namespace rv38
