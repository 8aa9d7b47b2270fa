// SPDX-License-Identifier: MIT
// The files orbilux-render writes, through the built program: nothing that existed is ever
// damaged, whatever the file is and whatever goes wrong. The tests that need root (device
// nodes and a small file system in a mount namespace of their own, another user by
// setpriv) are skipped, saying so, when the tests do not run as root; CI runs them as root.
#include "tests/app/RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

#define SKIP_UNLESS_ROOT()                                                                         \
    if (::geteuid() != 0) {                                                                        \
        GTEST_SKIP() << "needs root (mount namespaces, device nodes, another user); CI runs "      \
                        "as root";                                                                 \
    }

struct TScriptRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs `program` with `arguments`, the renderer's path in $RENDER and the window's start
// values in $VALUES.
TScriptRun RunWithRender(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RENDER"), QStringLiteral(ORBILUX_RENDER_PROGRAM));
    environment.insert(QStringLiteral("VALUES"), InitialValues().join(' '));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TScriptRun run;
    if (!process.waitForStarted() || !process.waitForFinished(50'000)) {
        process.kill();
        process.waitForFinished();
        run.Err = "the script did not start or did not finish";
        return run;
    }
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

// Whether this machine lets root make a mount namespace whose mounts reach nothing else: a
// chroot, whose root is no mount point, cannot make its mounts private.
bool CanMakePrivateMounts() {
    static const bool can = [] {
        QProcess process;
        process.start(QStringLiteral("unshare"), {"-m", "--propagation", "private", "true"});
        return process.waitForFinished(50'000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }();
    return can;
}

#define SKIP_UNLESS_PRIVATE_MOUNTS()                                                               \
    SKIP_UNLESS_ROOT();                                                                            \
    if (!CanMakePrivateMounts()) {                                                                 \
        GTEST_SKIP() << "no private mount namespace here (a chroot?); CI's machine has them";      \
    }

// Runs the shell `script` in a mount namespace of its own, inside a file system of
// `kilobytes` mounted on a folder of its own: its device nodes and its full disk are seen
// by nothing else.
TScriptRun RunInPrivateMounts(int kilobytes, const QString& script) {
    const QTemporaryDir folder;
    return RunWithRender(QStringLiteral("unshare"),
                         {"-m", "--propagation", "private", "sh", "-c",
                          QStringLiteral("mount -t tmpfs -o size=%1k tmpfs '%2' && cd '%2' && %3")
                              .arg(kilobytes)
                              .arg(folder.path(), script)});
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The hidden files in `folder`: the new files of a write that did not end.
QStringList HiddenFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Hidden | QDir::Files);
}

mode_t Mode(const QString& path) {
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(RenderOutputFiles, ADeviceIsWrittenAndNeverReplaced) {
    SKIP_UNLESS_PRIVATE_MOUNTS();
    struct TCase {
        QString Option;
        QString Node;
        int Minor; // of the memory devices: 3 is null, 7 is full
        std::string Expected;
    };
    const std::vector<TCase> cases = {
        {"--svg", "null", 3, "0\ncharacter special file\n"},
        {"--png", "null.png", 3, "0\ncharacter special file\n"},
        {"--svg", "full", 7,
         "1\ncharacter special file\n"
         "orbilux-render: cannot write 'full': No space left on device\n"},
        {"--png", "full.png", 7,
         "1\ncharacter special file\n"
         "orbilux-render: cannot write 'full.png': No space left on device\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.Option + " " + c.Node).toStdString());
        const TScriptRun run = RunInPrivateMounts(
            64, QStringLiteral("mknod %1 c 1 %2 && \"$RENDER\" -q --ticks 2000 %3 %1 $VALUES "
                               ">/dev/null 2>err; echo $?; stat -c %F %1; cat err")
                    .arg(c.Node)
                    .arg(c.Minor)
                    .arg(c.Option));
        EXPECT_EQ(run.Out, c.Expected) << run.Err;
    }
}

// A name without an extension that leads to a device or a pipe is written as PNG, as "-"
// is; the summary then leaves standard output's pipe to the picture. A file of that name
// still needs its extension.
TEST(RenderOutputFiles, ADeviceOrAPipeWithoutAnExtensionIsWrittenAsPng) {
    const TRenderProcessResult null =
        RunRender(WithInitialValues({"--quiet", "--ticks", "100", "--png", "/dev/null"}));
    EXPECT_EQ(null.Status, 0);
    EXPECT_THAT(null.Err, IsEmpty());
    EXPECT_THAT(null.Out, StartsWith("ticks: 100\n"));

    const TRenderProcessResult piped =
        RunRender(WithInitialValues({"--quiet", "--ticks", "100", "--png", "/dev/stdout"}));
    EXPECT_EQ(piped.Status, 0);
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(piped.Out), "png").size(),
              QSize(800, 600));
    EXPECT_THAT(piped.Err, StartsWith("ticks: 100\n"));

    const QTemporaryDir folder;
    const QString plain = folder.filePath("plain");
    WriteFile(plain, "old");
    const TRenderProcessResult file = RunRender(WithInitialValues({"--png", plain}));
    EXPECT_EQ(file.Status, 2);
    EXPECT_THAT(file.Err, StartsWith("orbilux-render: cannot tell a picture format from the name"));
    EXPECT_EQ(FileBytes(plain), "old");
}

// A file that cannot be written whole is left as it was: on a full disk (the picture is
// larger than the 4 KB left, its first 4 KB would fit) and whatever the output.
TEST(RenderOutputFiles, AFullDiskLeavesTheExistingFileAsItWas) {
    SKIP_UNLESS_PRIVATE_MOUNTS();
    struct TCase {
        QString Options;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"--png old.png", "cannot write 'old.png': No space left on device"},
        {"--png old.bmp", "cannot write 'old.bmp': No space left on device"},
        {"--svg old.png", "cannot write 'old.png': No space left on device"},
        // The frames fail after the picture's file was opened.
        {"--png old.png --frames film --every 500",
         "cannot write 'film/frame-000001.png': No space left on device"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Options.toStdString());
        const TScriptRun run = RunInPrivateMounts(
            64, QStringLiteral("echo old >old.png && cp old.png old.bmp && "
                               "dd if=/dev/zero of=fill bs=4k count=13 2>/dev/null; "
                               "\"$RENDER\" -q --ticks 3000 %1 $VALUES >/dev/null 2>err; "
                               "echo $?; cat old.png old.bmp err; ls -A | grep '^[.]'")
                    .arg(c.Options));
        EXPECT_EQ(run.Out, "1\nold\nold\norbilux-render: " + c.Message + "\n") << run.Err;
    }
}

// Another user may write a file but not its folder, or the folder but not the file: either
// way the file could only be damaged, so it is refused at once and left as it was.
TEST(RenderOutputFiles, AFileThatCannotBeReplacedWholeIsRefusedAndLeftAsItWas) {
    SKIP_UNLESS_ROOT();
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOwner |
                                              QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    // The other user runs a copy of the renderer in a folder anyone may enter: the build may
    // lie in one only its owner enters (mode 0700, as mktemp -d makes it). setpriv would
    // start the build's own all the same, as it still holds root's capabilities then, but
    // qemu, which runs the arm64 renderer, opens the program again as the other user.
    QTemporaryDir programFolder;
    const QString program = programFolder.filePath(QStringLiteral("orbilux-render"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORBILUX_RENDER_PROGRAM), program));
    ASSERT_TRUE(QFile::setPermissions(program, readable));
    ASSERT_TRUE(QFile::setPermissions(programFolder.path(), readable | QFileDevice::WriteOwner));
    if (RunWithRender(QStringLiteral("setpriv"), asNobody + QStringList{"test", "-x", program})
            .Status != 0) {
        GTEST_SKIP() << "uid 65534 cannot reach " << program.toStdString()
                     << ": the temporary folder lies in one only its owner enters";
    }
    QTemporaryDir folder;
    struct TCase {
        QFileDevice::Permissions Folder;
        QFileDevice::Permissions File;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {readable, readable | writable, "no new file can be made in its folder: Permission denied"},
        {readable | writable, readable, "Permission denied"},
    };
    for (const TCase& c : cases) {
        const QString file = folder.filePath("kept.png");
        WriteFile(file, "old");
        ASSERT_TRUE(QFile::setPermissions(file, c.File));
        ASSERT_TRUE(QFile::setPermissions(folder.path(), c.Folder));
        const TScriptRun run = RunWithRender(
            QStringLiteral("setpriv"),
            asNobody + QStringList{program, "--ticks", "100", "--png", file} + InitialValues());
        ASSERT_TRUE(QFile::setPermissions(folder.path(), readable | QFileDevice::WriteOwner));
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err,
                  "orbilux-render: cannot write '" + file.toStdString() + "': " + c.Message + "\n");
        EXPECT_EQ(FileBytes(file), "old");
        EXPECT_THAT(HiddenFiles(folder.path()), IsEmpty());
        QFile::remove(file);
    }
}

TEST(RenderOutputFiles, AFileIsReplacedByAWholeNewOneWithItsMode) {
    QTemporaryDir folder;
    const QString file = folder.filePath("trace.png");
    WriteFile(file, "old");
    ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0640), 0);
    const TRenderProcessResult run =
        RunRender(WithInitialValues({"--ticks", "100", "--png", file}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(QImage(file).size(), QSize(800, 600));
    EXPECT_EQ(Mode(file), 0640U);
    EXPECT_THAT(HiddenFiles(folder.path()), IsEmpty());
}

// Interrupted while its new file is being made, the program removes it and leaves the file
// as it was.
TEST(RenderOutputFiles, AnInterruptedRunLeavesTheFileAsItWas) {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir folder;
        const QString file = folder.filePath("trace.png");
        WriteFile(file, "old");
        QProcess process;
        process.start(QStringLiteral(ORBILUX_RENDER_PROGRAM),
                      WithInitialValues({"--quiet", "--ticks", "20000000", "--png", file}));
        ASSERT_TRUE(process.waitForStarted());
        // The new file is made before the run begins.
        while (HiddenFiles(folder.path()).isEmpty() && process.state() == QProcess::Running) {
            process.waitForFinished(10);
        }
        ASSERT_EQ(process.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
        ASSERT_TRUE(process.waitForFinished(50'000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        EXPECT_EQ(FileBytes(file), "old");
        EXPECT_THAT(HiddenFiles(folder.path()), IsEmpty());
    }
}

TEST(RenderOutputFiles, FramesOfTwoRunsNeverMix) {
    QTemporaryDir folder;
    const QString film = folder.filePath("film");
    ASSERT_EQ(RunRender(WithInitialValues({"--ticks", "3000", "--frames", film})).Status, 0);
    const QStringList frames = QDir(film).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(frames.size(), 3);
    std::vector<QByteArray> before;
    for (const QString& frame : frames) {
        before.push_back(FileBytes(QDir(film).filePath(frame)));
    }

    const TRenderProcessResult again =
        RunRender(WithInitialValues({"--ticks", "1500", "--frames", film}));
    EXPECT_EQ(again.Status, 1);
    EXPECT_THAT(again.Err, StartsWith("orbilux-render: cannot write frames into the folder '" +
                                      film.toStdString() +
                                      "': it holds the frames of an earlier run (frame-00000"));
    EXPECT_THAT(again.Err, HasSubstr(".png); remove them or give another folder\n"));
    EXPECT_THAT(again.Out, IsEmpty()) << "the run did not start";
    ASSERT_EQ(QDir(film).entryList(QDir::Files, QDir::Name), frames);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FileBytes(QDir(film).filePath(frames[i])), before[std::size_t(i)]);
    }
}

// Standard output that takes nothing: the answer and the summary fail with the reason, in
// both programs.
TEST(RenderOutputFiles, AFullStandardOutputFailsWithTheSystemsReason) {
    struct TCase {
        QString Program;
        QStringList Arguments;
    };
    const QString render = QStringLiteral(ORBILUX_RENDER_PROGRAM);
    const QString window = QStringLiteral(ORBILUX_WINDOW_PROGRAM);
    const std::vector<TCase> cases = {
        {render, {"--help"}},
        {render, {"--version"}},
        {render, WithInitialValues({"--ticks", "10"})},
        {render, WithInitialValues({"--ticks", "10", "--json"})},
        {render, WithInitialValues({"--ticks", "10000", "--trace"})},
        {window, {"--help"}},
        {window, {"--version"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.Program + " " + c.Arguments.join(' ')).toStdString());
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(c.Program, c.Arguments);
        ASSERT_TRUE(process.waitForFinished(50'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  QFileInfo(c.Program).fileName().toStdString() +
                      ": cannot write standard output: No space left on device\n");
    }
}

} // namespace
