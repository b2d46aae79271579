// The serial port listing of rv38-cli and the port window's labels.

#include <gtest/gtest.h>

#include "core/link/port_listing.h"

namespace rv38 {
namespace {

SerialPortListing usbPort(std::optional<uint16_t> vendor, std::optional<uint16_t> product) {
    SerialPortListing port;
    port.name = "ttyUSB0";
    port.path = "/dev/ttyUSB0";
    port.vendorId = vendor;
    port.productId = product;
    return port;
}

TEST(PortListing, UsbIdsAreFourHexDigitsEachOrNothing) {
    struct Case {
        std::optional<uint16_t> vendor, product;
        const char* text;
    };
    const Case cases[] = {
        {0x0403, 0x6001, "0403:6001"},                                 // leading zeros kept
        {0x10C4, 0xEA60, "10c4:ea60"},                                 // lower case, as lsusb shows them
        {0x0000, 0x0000, "0000:0000"},                                 // zero is an identifier, not its absence
        {0xFFFF, 0x0001, "ffff:0001"},    {0x067B, std::nullopt, ""},  // half an identifier is none
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UsbIdText(usbPort(c.vendor, c.product)), c.text) << c.text;
}

TEST(PortListing, EveryPortIsOneLineOfSixColumns) {
    SerialPortListing adapter = usbPort(0x1A86, 0x7523);
    adapter.description = "USB2.0-Serial";
    adapter.manufacturer = "QinHeng Electronics";
    adapter.openable = true;
    EXPECT_EQ(PortListingLine(adapter), "ttyUSB0\t/dev/ttyUSB0\tUSB2.0-Serial\tQinHeng Electronics\t1a86:7523\tyes");

    // A built-in port the system tells nothing of, and texts that would break the columns.
    SerialPortListing bare;
    bare.name = "ttyS0";
    bare.path = "/dev/ttyS0";
    EXPECT_EQ(PortListingLine(bare), "ttyS0\t/dev/ttyS0\t-\t-\t-\tno");
    SerialPortListing odd = usbPort(0x0403, 0x6015);
    odd.description = " FT230X\tBasic UART\r\n";
    odd.manufacturer = "   ";
    EXPECT_EQ(PortListingLine(odd), "ttyUSB0\t/dev/ttyUSB0\tFT230X Basic UART\t-\t0403:6015\tno");
}

TEST(PortListing, WindowLabelsAddTheDescriptionWhenThereIsOne) {
    EXPECT_EQ(PortEntryLabel("ttyUSB0", "FT232R USB UART"), "ttyUSB0 \u2014 FT232R USB UART");
    EXPECT_EQ(PortEntryLabel("ttyACM0", "Line\nbreak"), "ttyACM0 \u2014 Line break");
    EXPECT_EQ(PortEntryLabel("ttyS0", ""), "ttyS0");
    EXPECT_EQ(PortEntryLabel("ttyS0", "  "), "ttyS0");
    EXPECT_EQ(PortEntryLabel("/dev/pts/3", ""), "/dev/pts/3");
}

}  // namespace
}  // namespace rv38
