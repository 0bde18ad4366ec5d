// The programs on one shared LCD each learn whether another uses it: two
// that look at the same moment, over and over, each always find the other;
// once one has ended, the other finds itself alone.
#include "LcdUsers.h"

#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(LcdUsers, TwoUsersLookingAtOnceAlwaysFindEachOther)
{
    constexpr int kLooks = 20000;
    const testkit::TestDeviceFolder device("console");
    const console::detail::LcdUsers self;
    EXPECT_FALSE(self.OthersUseIt()) << "alone";
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const console::detail::LcdUsers users;
        (void)!::write(ready[1], "r", 1);
        int missed = 0;
        for (int look = 0; look < kLooks; ++look) missed += users.OthersUseIt() ? 0 : 1;
        // Still a user until the test has done looking.
        char end = 0;
        ::close(done[1]);
        (void)!::read(done[0], &end, 1);
        ::_exit(missed == 0 ? 0 : 1);
    }
    ::close(done[0]);
    char mark = 0;
    ASSERT_EQ(::read(ready[0], &mark, 1), 1);
    int missed = 0;
    for (int look = 0; look < kLooks; ++look) missed += self.OthersUseIt() ? 0 : 1;
    ::close(done[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(missed, 0) << "the other user was missed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other missed this one";
    EXPECT_FALSE(self.OthersUseIt()) << "the other ended";
}

} // namespace
