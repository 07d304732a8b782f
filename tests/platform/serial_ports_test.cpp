// The port lists' names and the rule for a port name typed in.
#include "platform/SerialPorts.h"

#include <gtest/gtest.h>

#include "support/printers.h"

using platform::isAcceptedPortName;

// Drops "console" and "tty1" and folds the second "ttyS2" into the first. The order is plain text
// order, not numeric: "ttyS10" comes before "ttyS2" because '1' sorts before '2'.
TEST(SerialPorts, AListingKeepsThePhonePortKindsSortedAsText) {
  const QStringList reported{"ttyUSB1", "ttyS10", "console", "ttyS2", "rfcomm0", "ttyACM0", "ttyUSB0", "tty1", "ttyS2"};
  EXPECT_EQ(platform::serialPortListing(reported),
            (QStringList{"rfcomm0", "ttyACM0", "ttyS10", "ttyS2", "ttyUSB0", "ttyUSB1"}));
}

// Runs on whatever ports the machine has, so no fixed names can be expected. Listing the result
// again must change nothing, which holds only if it is already filtered, sorted and free of
// duplicates; an empty list passes too.
TEST(SerialPorts, TheSystemsListIsAListing) {
  const QStringList names = platform::serialPortNames();
  EXPECT_EQ(platform::serialPortListing(names), names);
}

struct TypedName {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  QString text;
  platform::PortNameFault fault;
};

class PortNameRule : public ::testing::TestWithParam<TypedName> {};

TEST_P(PortNameRule, AcceptsAFullPathOrASystemPortNameUpToThePathLimit) {
  const TypedName& typed = GetParam();
  EXPECT_EQ(platform::portNameFault(typed.text), typed.fault) << typed.text.toStdString();
  // The yes-or-no answer must agree with the detailed one for each input in the table.
  EXPECT_EQ(isAcceptedPortName(typed.text), typed.fault == platform::PortNameFault::None);
}

using enum platform::PortNameFault;
// Taken from the code under test, so the boundary cases below move with it.
const qsizetype kLimit = platform::longestPortPath();
// A stable link of a USB serial adapter, 76 characters long.
const QString kByIdLink =
    QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_0001-if00-port0");

// At the limit, "/" plus kLimit - 1 letters makes exactly kLimit bytes. The accented case has only
// kLimit characters, but 1 + (kLimit - 2) + 2 = kLimit + 1 bytes, so it is too long.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PortNameRule,
    ::testing::Values(TypedName{"FullPath", "/dev/rfcomm0", None}, TypedName{"ByIdLink", kByIdLink, None},
                      TypedName{"PseudoTerminal", "/dev/pts/7", None}, TypedName{"UsbName", "ttyUSB0", None},
                      TypedName{"BluetoothName", "rfcomm1", None},
                      TypedName{"ExactlyTheLimit", "/" + QString(kLimit - 1, 'a'), None},
                      TypedName{"OverTheLimit", "/" + QString(kLimit, 'a'), TooLong},
                      // "ž" takes two bytes of the limit.
                      TypedName{"OverTheLimitInBytes", "/" + QString(kLimit - 2, 'a') + QStringLiteral("ž"), TooLong},
                      TypedName{"BarePreset", "/dev/", Missing}, TypedName{"Empty", "", Missing},
                      TypedName{"WindowsName", "COM3", NotAPath}, TypedName{"RelativePath", "dev/ttyUSB0", NotAPath},
                      TypedName{"UpperCase", "TTYUSB0", NotAPath},
                      TypedName{"LeadingSpace", " /dev/ttyUSB0", NotAPath}),
    [](const auto& test) { return std::string(test.param.name); });
