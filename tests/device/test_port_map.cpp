/*
 * Checks how COM port numbers become device paths and back. A fixed table covers numbers 1 to 28.
 * Links written into a port folder override that table, but only when the folder passes checks on
 * its owner and mode, and on its parent's. Each test works in its own temporary folder, and tests
 * that change SONDARA_PORT_DIR or XDG_RUNTIME_DIR restore or unset them before returning. When
 * MapComPort's third argument is false, the fixed-table fallback is dropped, so a test can tell a
 * link from a table hit.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "device/port_map.h"

namespace sondara {
namespace {

// The table runs in blocks of consecutive numbers: 1–4 are ttyS0–3, 5–16 are ttyUSB0–11 and 17–28
// are ttyACM0–11. Zero and anything above 28 give an empty path. The reverse lookup is checked
// once: ttyUSB2 is 5 + 2, so COM7.
TEST(PortMap, FixedTable_ReachesOnBoardAndUsbPorts) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    struct Case {
        int number;
        const char* device;
    } cases[] = {{1, "/dev/ttyS0"},
                 {4, "/dev/ttyS3"},
                 {5, "/dev/ttyUSB0"},
                 {16, "/dev/ttyUSB11"},
                 {17, "/dev/ttyACM0"},
                 {28, "/dev/ttyACM11"},
                 {29, ""},
                 {0, ""},
                 {30, ""}};
    for (const Case& c : cases) EXPECT_EQ(MapComPort(c.number, folder).device, c.device) << c.number;
    EXPECT_EQ(ComNumberOfDevice("/dev/ttyUSB2", folder), 7);
}

TEST(PortMap, LinkInThePortFolder_WinsUnlessItsProcessHasEnded) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string target = folder + "/fake-tty";
    std::ofstream(target) << "";
    const std::string canonicalTarget = std::filesystem::canonical(target).string();

    // The link carries this process's pid, so it counts as live. The mapping reports linked with
    // the canonical target, and the reverse lookup finds COM3 even with the table fallback off.
    ASSERT_TRUE(WritePortLink(folder, 3, target, ::getpid()));
    const PortMapping m = MapComPort(3, folder);
    EXPECT_TRUE(m.linked);
    EXPECT_EQ(m.device, canonicalTarget);
    EXPECT_EQ(ComNumberOfDevice(target, folder, false), 3);

    // A manual link has no pid file and always counts.
    std::filesystem::create_symlink(target, folder + "/COM29");
    EXPECT_EQ(MapComPort(29, folder, false).device, canonicalTarget);

    // A link left behind by a process that is gone is ignored.
    ASSERT_TRUE(WritePortLink(folder, 3, target, 999999999));
    EXPECT_EQ(MapComPort(3, folder).device, "/dev/ttyS2");
    EXPECT_EQ(MapComPort(3, folder, false).device, "");

    RemovePortLink(folder, 3);
    // symlink_status tests the link itself rather than its target, and the target file still
    // exists.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder + "/COM3")));
}

// Anyone who may write the port folder could point a COM port at a device of their
// choosing: its links count only while nobody else may write it.
TEST(PortMap, FolderOthersMayWrite_IsIgnoredAndSaysWhy) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string target = folder + "/fake-tty";
    std::ofstream(target) << "";
    ASSERT_TRUE(WritePortLink(folder, 5, target, ::getpid()));
    ASSERT_EQ(CheckPortFolder(folder), PortFolderState::Usable);
    EXPECT_TRUE(MapComPort(5, folder, false).linked);
    // Group write (0770), other write (0707) and both (0777) each make the folder untrusted. In
    // each case the link is ignored, lookups fall back to the table, and no new link is written.
    for (const mode_t mode : {0770, 0707, 0777}) {
        ::chmod(folder.c_str(), mode);
        EXPECT_EQ(CheckPortFolder(folder), PortFolderState::WritableByOthers) << std::oct << mode;
        EXPECT_FALSE(MapComPort(5, folder, false).linked) << std::oct << mode;
        EXPECT_EQ(MapComPort(5, folder).device, "/dev/ttyUSB0");     // the fixed table again
        EXPECT_FALSE(WritePortLink(folder, 6, target, ::getpid()));  // not made safe behind the user's back
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(MapComPort(5, folder, false).linked);

    const std::string link = folder + "/COM5";
    // A path to a link is refused as not a directory, and an absent path as Missing. Root owns /,
    // so / is usable only when the test runs as root.
    EXPECT_EQ(CheckPortFolder(link), PortFolderState::NotADirectory);
    EXPECT_EQ(CheckPortFolder(folder + "/none"), PortFolderState::Missing);
    EXPECT_EQ(CheckPortFolder("/"), ::getuid() == 0 ? PortFolderState::Usable : PortFolderState::OwnedByOther);
}

// A folder of ours inside one another user may rename entries of is not ours to
// trust: they could swap it for their own.
TEST(PortMap, FolderInsideAnotherUsersFolder_IsIgnored) {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's folder needs root";
    QTemporaryDir dir;
    const std::string squatted = dir.path().toStdString() + "/sondara-0";
    // chmod follows mkdir because the process umask may have cleared bits from the mode given to
    // mkdir.
    ASSERT_EQ(::mkdir(squatted.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(squatted.c_str(), 0777), 0);
    const std::string ports = squatted + "/ports";
    ASSERT_EQ(::mkdir(ports.c_str(), 0700), 0);
    // The ports folder itself is 0700, yet a parent anyone may write makes it WritableByOthers.
    // Once the parent belongs to uid 54321 it is OwnedByOther whether or not the parent is still
    // writable, and only giving the parent back to root makes it Usable.
    EXPECT_EQ(CheckPortFolder(ports), PortFolderState::WritableByOthers);
    ASSERT_EQ(::chown(squatted.c_str(), 54321, 54321), 0);
    EXPECT_EQ(CheckPortFolder(ports), PortFolderState::OwnedByOther);
    ASSERT_EQ(::chmod(squatted.c_str(), 0755), 0);
    EXPECT_EQ(CheckPortFolder(ports), PortFolderState::OwnedByOther);
    ASSERT_EQ(::chown(squatted.c_str(), 0, 0), 0);
    EXPECT_EQ(CheckPortFolder(ports), PortFolderState::Usable);
}

// The port folder lives in the session's private runtime folder when there is one.
TEST(PortMap, PortFolder_IsInThePrivateRuntimeFolderWhenThereIsOne) {
    // Both variables are saved here so that the end of the test can put back exactly what was set
    // or unset before.
    const QByteArray savedPortDir = qgetenv("SONDARA_PORT_DIR"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("SONDARA_PORT_DIR");
    QTemporaryDir dir;
    const std::string runtime = dir.path().toStdString();
    struct Case {
        mode_t mode;
        bool used;
    };
    // Only a runtime folder that nobody but its owner may enter (0700) is used. Modes 0755 and
    // 0770 fall back to /tmp/sondara-<uid>/ports, and so does a relative path.
    for (const Case& c : {Case{0700, true}, Case{0755, false}, Case{0770, false}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(runtime.c_str(), c.mode), 0);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        EXPECT_EQ(PortFolder(),
                  c.used ? runtime + "/sondara/ports" : "/tmp/sondara-" + std::to_string(::getuid()) + "/ports");
    }
    qputenv("XDG_RUNTIME_DIR", "relative/path");
    EXPECT_EQ(PortFolder(), "/tmp/sondara-" + std::to_string(::getuid()) + "/ports");
    ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    // The temporary runtime folder starts empty, so WritePortLink succeeding shows it creates
    // sondara/ports as needed, and the folder it creates passes the trust check.
    ASSERT_TRUE(WritePortLink(PortFolder(), 3, "/dev/null", static_cast<long>(::getpid())));
    EXPECT_EQ(CheckPortFolder(PortFolder()), PortFolderState::Usable);
    if (savedPortDir.isNull())
        qunsetenv("SONDARA_PORT_DIR");
    else
        qputenv("SONDARA_PORT_DIR", savedPortDir);
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

// A COM name is case-insensitive and may also be a bare number with spaces around it. An absolute
// device path is kept as it is, with number 0. A prefix without a number, zero, a bare device name
// and empty text are all rejected.
TEST(PortMap, TypedPort_IsAComNumberOrADevicePath) {
    struct Case {
        const char* text;
        int number;
        const char* device;  // nullptr: rejected
    } cases[] = {
        {"COM3", 3, "/dev/ttyS2"},  {"com12", 12, "/dev/ttyUSB7"},
        {" 5 ", 5, "/dev/ttyUSB0"}, {"/dev/pts/4", 0, "/dev/pts/4"},
        {"COM", 0, nullptr},        {"COMx", 0, nullptr},
        {"0", 0, nullptr},          {"ttyS0", 0, nullptr},
        {"", 0, nullptr},
    };
    // Pointing the port folder at a path that does not exist keeps any real links from changing
    // the fixed-table answers.
    qputenv("SONDARA_PORT_DIR", "/nonexistent/sondara-test");
    for (const Case& c : cases) {
        const auto typed = ParseTypedPort(c.text);
        if (!c.device) {
            EXPECT_FALSE(typed) << c.text;
            continue;
        }
        ASSERT_TRUE(typed) << c.text;
        EXPECT_EQ(typed->number, c.number) << c.text;
        EXPECT_EQ(typed->device, c.device) << c.text;
    }
    qunsetenv("SONDARA_PORT_DIR");
}

}  // namespace
}  // namespace sondara
