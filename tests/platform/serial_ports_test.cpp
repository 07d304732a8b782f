// The port lists' names and the rule for a port name typed in.
#include "platform/SerialPorts.h"

#include <gtest/gtest.h>

#include "support/printers.h"

using platform::isAcceptedPortName;

TEST(SerialPorts, AListingKeepsThePhonePortKindsSortedAsText) {
  const QStringList reported{"ttyUSB1", "ttyS10", "console", "ttyS2", "rfcomm0", "ttyACM0", "ttyUSB0", "tty1", "ttyS2"};
  EXPECT_EQ(platform::serialPortListing(reported),
            (QStringList{"rfcomm0", "ttyACM0", "ttyS10", "ttyS2", "ttyUSB0", "ttyUSB1"}));
}

TEST(SerialPorts, TheSystemsListIsAListing) {
  const QStringList names = platform::serialPortNames();
  EXPECT_EQ(platform::serialPortListing(names), names);
}

struct TypedName {
  const char* name;
  QString text;
  bool accepted;
};

class PortNameRule : public ::testing::TestWithParam<TypedName> {};

TEST_P(PortNameRule, AcceptsAFullPathOrASystemPortName) {
  EXPECT_EQ(isAcceptedPortName(GetParam().text), GetParam().accepted) << GetParam().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PortNameRule,
    ::testing::Values(TypedName{"FullPath", "/dev/rfcomm0", true},
                      TypedName{"ByIdLink", "/dev/serial/by-id/usb-x", true},
                      TypedName{"PseudoTerminal", "/dev/pts/7", true}, TypedName{"UsbName", "ttyUSB0", true},
                      TypedName{"BluetoothName", "rfcomm1", true}, TypedName{"Exactly64", "/" + QString(63, 'a'), true},
                      TypedName{"BarePreset", "/dev/", false}, TypedName{"Over64", "/" + QString(64, 'a'), false},
                      TypedName{"Empty", "", false}, TypedName{"WindowsName", "COM3", false},
                      TypedName{"RelativePath", "dev/ttyUSB0", false}, TypedName{"UpperCase", "TTYUSB0", false},
                      TypedName{"LeadingSpace", " /dev/ttyUSB0", false}),
    [](const auto& test) { return std::string(test.param.name); });
