#include "mfc/ExtensionLibrary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Libraries declared before the program starts attach then, in their order;
// one declared later attaches at once; each detaches as it goes.
TEST(ExtensionLibrary, AttachesWhenTheProgramStartsOrAsItLoads)
{
    std::string events;
    std::optional<mfc::ExtensionLibrary> libraries[3];
    auto declare = [&](int i, char name) {
        libraries[i].emplace([&events, name] { events += name; }, [&events, name] { (events += '~') += name; });
    };
    declare(0, 'a');
    declare(1, 'b');
    EXPECT_EQ(events, "");
    mfc::AttachExtensionLibraries();
    EXPECT_EQ(events, "ab");
    mfc::AttachExtensionLibraries();
    EXPECT_EQ(events, "ab") << "each attaches once";
    declare(2, 'c');
    EXPECT_EQ(events, "abc");
    libraries[1].reset();
    libraries[2].reset();
    libraries[0].reset();
    EXPECT_EQ(events, "abc~b~c~a");
}

} // namespace
