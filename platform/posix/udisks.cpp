// udisks2 over GDBus: the disk's object is found by its device number among the objects the
// service manages.

#include "platform/posix/udisks.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/posix/device_sysfs.h"

namespace platform::posix::udisks {
namespace {

constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kManagerPath = "/org/freedesktop/UDisks2";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kBlockInterface = "org.freedesktop.UDisks2.Block";
constexpr const char* kFilesystemInterface = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kNotAuthorisedPrefix = "org.freedesktop.UDisks2.Error.NotAuthorized";
constexpr const char* kBusyError = "org.freedesktop.UDisks2.Error.DeviceBusy";
constexpr int kListTimeoutMs = 10000;
// polkit may be waiting for the user to type a password.
constexpr int kAuthorisedCallTimeoutMs = G_MAXINT;
// Passed to udisks2 as the open flags. On a Linux block device, O_EXCL fails with EBUSY while the
// device is mounted or held by another exclusive opener, and O_DIRECT bypasses the page cache.
constexpr int kOpenFlags = O_EXCL | O_DIRECT | O_CLOEXEC;

// Opens a sentence that Failed or ListBlocks closes with the bus's message and a closing
// parenthesis.
constexpr const char* kNeedsRootOrUdisks =
    "permission denied: testing a drive needs root, or the udisks2 service to ask for access (";
constexpr const char* kUnknownDrive =
    "permission denied, and the udisks2 service does not know the drive: test it as root";
constexpr const char* kOpenNotAuthorised = "not authorised to open the drive (";
constexpr const char* kUnmountNotAuthorised = "not authorised to unmount ";

// Deleters that release the GError, GObject and GVariant references on every return path.
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Bus = std::unique_ptr<GDBusConnection, ObjectUnref>;
using FdList = std::unique_ptr<GUnixFDList, ObjectUnref>;

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

struct BlockObject {
    std::string Path;
    // The device number that udisks2 reports as DeviceNumber, compared with the caller's dev_t.
    dev_t Number = 0;
    std::string MountPoint; // the first mount point of its file system; empty when none
};

bool NoService(const GError* error, const std::string& remote) {
    // A missing service may show up as a remote error name or as a mapped GDBus error code, so
    // both forms are checked.
    return remote == "org.freedesktop.DBus.Error.ServiceUnknown" ||
           remote == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
}

// The sentence for a failed call; `denied` starts the one for a refused authorisation.
Outcome Failed(GError* error, const std::string& denied) {
    gchar* remoteName = g_dbus_error_get_remote_error(error);
    const std::string remote = remoteName != nullptr ? remoteName : "";
    g_free(remoteName);
    // The remote name must be read first, because stripping removes it from the message and leaves
    // only the text for the user.
    g_dbus_error_strip_remote_error(error);
    const std::string message = error->message;
    if (NoService(error, remote))
        return {EACCES, kNeedsRootOrUdisks + message + ")"};
    // A prefix match, so any NotAuthorized variant gives EACCES; a refused open reads "not
    // authorised to open the drive (<message>)".
    if (remote.rfind(kNotAuthorisedPrefix, 0) == 0)
        return {EACCES, denied + message + ")"};
    if (remote == kBusyError)
        return {EBUSY, message};
    return {EIO, "udisks2: " + message};
}

// Connects to the system bus and lists the block devices the service knows. The connection is
// the program's own, not the process's shared one: it closes when released, and a bus that goes
// away does not end the process.
Outcome ListBlocks(Bus& bus, std::vector<BlockObject>& blocks) {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (address != nullptr) {
        bus.reset(g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        g_free(address);
    }
    // error was set by whichever step failed; a failed address lookup also leaves bus empty.
    if (!bus) {
        const Error owned(error);
        return {EACCES, kNeedsRootOrUdisks + std::string(error->message) + ")"};
    }
    // GDBus checks the expected reply type, so a reply of another shape arrives as an error.
    const Variant reply(
        g_dbus_connection_call_sync(bus.get(), kService, kManagerPath, kObjectManager,
                                    "GetManagedObjects", nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"),
                                    G_DBUS_CALL_FLAGS_NONE, kListTimeoutMs, nullptr, &error));
    if (!reply) {
        const Error owned(error);
        return Failed(error, kNeedsRootOrUdisks);
    }
    GVariantIter* objects = nullptr;
    g_variant_get(reply.get(), "(a{oa{sa{sv}}})", &objects);
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    // &o borrows the path from the reply, which outlives the loop, while @a{...} hands over a
    // reference that ownedInterfaces releases on each round.
    while (g_variant_iter_next(objects, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        const Variant ownedInterfaces(interfaces);
        const Variant block(
            g_variant_lookup_value(interfaces, kBlockInterface, G_VARIANT_TYPE_VARDICT));
        guint64 number = 0;
        // Objects without the Block interface or without a DeviceNumber are skipped.
        if (!block || !g_variant_lookup(block.get(), "DeviceNumber", "t", &number))
            continue;
        BlockObject object{path, static_cast<dev_t>(number), {}};
        if (const Variant fs(
                g_variant_lookup_value(interfaces, kFilesystemInterface, G_VARIANT_TYPE_VARDICT));
            fs) {
            const Variant points(
                g_variant_lookup_value(fs.get(), "MountPoints", G_VARIANT_TYPE("aay")));
            // MountPoints is an array of NUL-terminated byte strings; only the first is kept, and
            // an empty array means the file system is not mounted.
            if (points && g_variant_n_children(points.get()) != 0) {
                const Variant first(g_variant_get_child_value(points.get(), 0));
                object.MountPoint = g_variant_get_bytestring(first.get());
            }
        }
        blocks.push_back(std::move(object));
    }
    // g_variant_get allocated the iterator, so it is freed by hand.
    g_variant_iter_free(objects);
    return {};
}

} // namespace

Outcome OpenDisk(dev_t disk, DeviceFd& fd) {
    Bus bus;
    std::vector<BlockObject> blocks;
    if (Outcome o = ListBlocks(bus, blocks); o.Error != 0)
        return o;
    const BlockObject* target = nullptr;
    // There is no break, so when several objects share the number, the last one listed is used.
    for (const BlockObject& block : blocks)
        if (block.Number == disk)
            target = &block;
    if (target == nullptr)
        return {EACCES, kUnknownDrive};

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "flags", g_variant_new_int32(kOpenFlags));
    GError* error = nullptr;
    GUnixFDList* received = nullptr;
    // OpenDevice answers with an index into the descriptor list sent alongside; interactive
    // authorisation lets polkit ask the user, hence the unlimited timeout.
    const Variant reply(g_dbus_connection_call_with_unix_fd_list_sync(
        bus.get(), kService, target->Path.c_str(), kBlockInterface, "OpenDevice",
        g_variant_new("(sa{sv})", "rw", &options), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION, kAuthorisedCallTimeoutMs, nullptr,
        &received, nullptr, &error));
    // Wrapped at once, so the list is released whatever the outcome.
    const FdList fds(received);
    if (!reply) {
        const Error owned(error);
        return Failed(error, kOpenNotAuthorised);
    }
    gint32 index = -1;
    g_variant_get(reply.get(), "(h)", &index);
    // g_unix_fd_list_get returns a duplicate that the caller owns, so it outlives the list; a
    // missing list or a bad index gives -1.
    const int opened = fds ? g_unix_fd_list_get(fds.get(), index, &error) : -1;
    if (opened < 0) {
        const Error owned(error);
        return {EIO, "udisks2 sent no descriptor"};
    }
    fd = DeviceFd(opened);
    return {};
}

// Unmounts every mounted file system on the same whole disk as disk, such as each of its
// partitions. It stops at the first failure and leaves earlier unmounts done; a disk with no
// whole-disk path counts as nothing to unmount.
Outcome UnmountDisk(dev_t disk) {
    Bus bus;
    std::vector<BlockObject> blocks;
    if (Outcome o = ListBlocks(bus, blocks); o.Error != 0)
        return o;
    const std::string wholeDisk = WholeDiskPath(disk);
    if (wholeDisk.empty())
        return {};
    for (const BlockObject& block : blocks) {
        if (block.MountPoint.empty() || WholeDiskPath(block.Number) != wholeDisk)
            continue;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        GError* error = nullptr;
        const Variant reply(g_dbus_connection_call_sync(
            bus.get(), kService, block.Path.c_str(), kFilesystemInterface, "Unmount",
            g_variant_new("(a{sv})", &options), nullptr,
            G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION, kAuthorisedCallTimeoutMs, nullptr,
            &error));
        if (!reply) {
            const Error owned(error);
            // For example "not authorised to unmount /media/usb (<message>)" when polkit refuses.
            return Failed(error, kUnmountNotAuthorised + block.MountPoint + " (");
        }
    }
    return {};
}

} // namespace platform::posix::udisks
