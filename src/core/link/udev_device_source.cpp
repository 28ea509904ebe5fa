/*
 * Lists serial terminals through libudev and watches for them coming and going. devices() scans
 * the tty subsystem, keeps the candidates that have a device node, describes each one and sorts
 * them. The object owns one udev context, and, once monitorDescriptor() has been called, a netlink
 * monitor. takeEvents() returns nothing until monitorDescriptor() has created that monitor, and
 * then turns queued add and remove events into descriptions.
 */
#include "link/udev_device_source.h"

#include <libudev.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace varnel {

namespace {

// A null value becomes an empty string, so a missing property or attribute reads as empty wherever
// it is compared or stored.
std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

std::string property(udev_device* device, const char* name) {
    return text(udev_device_get_property_value(device, name));
}

bool hasTag(udev_device* device, const char* tag) {
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_tags_list_entry(device)) {
        if (std::strcmp(udev_list_entry_get_name(entry), tag) == 0) {
            return true;
        }
    }
    return false;
}

// The first driver bound on the way up from the terminal: the USB interface's for an adapter.
std::string driverOf(udev_device* device) {
    // The USB driver property wins. Without it, the walk goes up the parents, and the nearest one
    // with a bound driver decides. Parents are not unref'd because libudev keeps them with the
    // child.
    std::string usbDriver = property(device, "ID_USB_DRIVER");
    if (!usbDriver.empty()) {
        return usbDriver;
    }
    for (udev_device* d = udev_device_get_parent(device); d != nullptr;
         d = udev_device_get_parent(d)) {
        if (const char* driver = udev_device_get_driver(d)) {
            return driver;
        }
    }
    return {};
}

std::filesystem::path byIdLink(udev_device* device) {
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_devlinks_list_entry(device)) {
        const std::string link = text(udev_list_entry_get_name(entry));
        // rfind at position 0 is a prefix test. The first by-id link wins, and a device with none
        // gets an empty path.
        if (link.rfind("/dev/serial/by-id/", 0) == 0) {
            return link;
        }
    }
    return {};
}

// The USB device the terminal belongs to, for its IDs when the database has none.
udev_device* usbDevice(udev_device* device) {
    return udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
}

SerialDeviceInfo describe(udev_device* device) {
    SerialDeviceInfo info;
    info.node = text(udev_device_get_devnode(device));
    info.vendorId = property(device, "ID_VENDOR_ID");
    info.productId = property(device, "ID_MODEL_ID");
    info.serial = property(device, "ID_SERIAL_SHORT");
    info.model = property(device, "ID_MODEL_FROM_DATABASE");
    if (info.model.empty()) {
        info.model = property(device, "ID_MODEL");
    }
    // Database properties come first, and sysfs attributes of the USB device only fill the gaps.
    // Vendor and product IDs are taken together, and only when the vendor is missing.
    if (udev_device* usb = usbDevice(device)) {
        if (info.vendorId.empty()) {
            info.vendorId = text(udev_device_get_sysattr_value(usb, "idVendor"));
            info.productId = text(udev_device_get_sysattr_value(usb, "idProduct"));
        }
        if (info.serial.empty()) {
            info.serial = text(udev_device_get_sysattr_value(usb, "serial"));
        }
        if (info.model.empty()) {
            info.model = text(udev_device_get_sysattr_value(usb, "product"));
        }
    }
    info.driver = driverOf(device);
    info.byId = byIdLink(device);
    info.seatAccess = hasTag(device, "uaccess");
    info.modemManagerIgnores = property(device, "ID_MM_DEVICE_IGNORE") == "1";
    return info;
}

std::set<std::string> activeConsoles(struct udev* u) {
    std::set<std::string> names;
    if (udev_device* console = udev_device_new_from_subsystem_sysname(u, "tty", "console")) {
        // The active attribute is a space-separated list, so "tty0 ttyS0" yields the two names
        // tty0 and ttyS0. A missing attribute yields an empty set.
        std::istringstream words(text(udev_device_get_sysattr_value(console, "active")));
        std::string word;
        while (words >> word) {
            names.insert(word);
        }
        udev_device_unref(console);
    }
    return names;
}

bool candidate(udev_device* device, const std::set<std::string>& consoles) {
    const std::string name = text(udev_device_get_sysname(device));
    // A tty with a parent device counts as hardware; one without a parent does not.
    const bool hardware = udev_device_get_parent(device) != nullptr;
    const bool console =
        consoles.count(name) != 0 || text(udev_device_get_sysattr_value(device, "console")) == "Y";
    std::string type = text(udev_device_get_sysattr_value(device, "type"));
    // Trailing newlines and spaces are trimmed from the sysfs type before it is compared.
    while (!type.empty() && (type.back() == '\n' || type.back() == ' ')) {
        type.pop_back();
    }
    return udev_device_get_devnode(device) != nullptr &&
           isBadgeCandidate(name, hardware, console, type);
}

}  // namespace

// udev_new can return null. Every method checks for that and then gives an empty result or -1.
UdevDeviceSource::UdevDeviceSource() : udev_(udev_new()) {}

UdevDeviceSource::~UdevDeviceSource() {
    if (monitor_ != nullptr) {
        udev_monitor_unref(monitor_);
    }
    if (udev_ != nullptr) {
        udev_unref(udev_);
    }
}

std::vector<SerialDeviceInfo> UdevDeviceSource::devices() {
    std::vector<SerialDeviceInfo> found;
    if (udev_ == nullptr) {
        return found;
    }
    udev_enumerate* enumerate = udev_enumerate_new(udev_);
    if (enumerate == nullptr) {
        return found;
    }
    udev_enumerate_add_match_subsystem(enumerate, "tty");
    udev_enumerate_scan_devices(enumerate);
    // The active consoles are read once per scan and shared by every candidate test.
    const std::set<std::string> consoles = activeConsoles(udev_);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        // Each device is described and then unref'd in the same pass, so nothing in found refers
        // back to udev.
        udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        if (device == nullptr) {
            continue;
        }
        if (candidate(device, consoles)) {
            found.push_back(describe(device));
        }
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    sortSerialDevices(found);
    return found;
}

int UdevDeviceSource::monitorDescriptor() {
    // monitorTried_ makes a failed setup final: the monitor is not retried, and -1 is returned
    // from then on. If the filter or enabling step fails, the half-made monitor is released.
    if (!monitorTried_ && udev_ != nullptr) {
        monitorTried_ = true;
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ != nullptr &&
            (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
             udev_monitor_enable_receiving(monitor_) < 0)) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
    }
    return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1;
}

std::vector<DeviceEvent> UdevDeviceSource::takeEvents() {
    std::vector<DeviceEvent> events;
    if (monitor_ == nullptr) {
        return events;
    }
    // The monitor's socket does not block: this ends when nothing more is queued.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const std::string action = text(udev_device_get_action(device));
        // Only add and remove events for devices with a node are kept; change and other actions
        // are dropped. A removed device is described from what the event still carries.
        if (udev_device_get_devnode(device) != nullptr && (action == "add" || action == "remove")) {
            DeviceEvent event;
            event.kind = action == "add" ? DeviceEvent::Kind::Added : DeviceEvent::Kind::Removed;
            event.device = describe(device);
            events.push_back(std::move(event));
        }
        udev_device_unref(device);
    }
    return events;
}

std::unique_ptr<SerialDeviceSource> makeSystemDeviceSource() {
    return std::make_unique<UdevDeviceSource>();
}

}  // namespace varnel
