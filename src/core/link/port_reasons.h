#pragma once
// Why a serial port could not be opened or stopped working, told in the user's language
// beneath "Cannot Open Communication Port." or "Connection to the radio was lost.".

#include <string>

namespace rv38 {

enum class PortFailure {
    // Opening the port.
    NoneChosen,    // no port in the settings
    NotFound,      // no such device
    NoPermission,  // not allowed, or held by another program
    InUse,         // already open
    OpenFailed,    // anything else: the system's own text when there is one
    // A port that was open.
    NoLongerWritable,
    NoLongerReadable,
    Gone,
};

// The reason for `device`, in the given language (1 English, 2 Chinese). A failure of an
// open port ends with the system's text in brackets when there is one.
std::string PortFailureText(PortFailure failure, const std::string& device, const std::string& systemText,
                            int language);

}  // namespace rv38
