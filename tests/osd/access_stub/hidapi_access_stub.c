/* A hidapi stand-in for the access tests of tavrix-osd, loaded through
 * LD_LIBRARY_PATH under hidapi's own name. TAVRIX_ACCESS_STUB chooses what
 * the machine looks like:
 *   absent  no HID interface at all
 *   denied  the monitor's OSD interface is listed, opening it is refused
 *           the way hidapi's hidraw backend refuses it ("Permission denied")
 *   silent  it opens and takes every report, but never answers */
#include <hidapi/hidapi.h>

#include <stdlib.h>
#include <string.h>

static const char* mode(void)
{
    const char* m = getenv("TAVRIX_ACCESS_STUB");
    return m ? m : "absent";
}

static const wchar_t* g_error = NULL;
static struct hid_device_info g_osd = {
    .path = "/dev/hidraw-stub-osd",
    .vendor_id = 0x1A86,
    .product_id = 0xE5E3,
    .serial_number = L"STUB",
    .product_string = L"TAVRIX",
    .usage_page = 0xFF00,
    .usage = 0x01,
};
static int g_handle;

struct hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    (void)vendor_id;
    (void)product_id;
    return strcmp(mode(), "absent") == 0 ? NULL : &g_osd;
}

void hid_free_enumeration(struct hid_device_info* devs) { (void)devs; }

static hid_device* open_any(void)
{
    if (strcmp(mode(), "silent") == 0)
        return (hid_device*)&g_handle;
    g_error = strcmp(mode(), "denied") == 0
                  ? L"Failed to open a device with path '/dev/hidraw-stub-osd': Permission denied"
                  : L"Failed to open a device";
    return NULL;
}

hid_device* hid_open_path(const char* path)
{
    (void)path;
    return open_any();
}

hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    (void)vendor_id;
    (void)product_id;
    (void)serial_number;
    return open_any();
}

int hid_set_nonblocking(hid_device* dev, int nonblock)
{
    (void)dev;
    (void)nonblock;
    return 0;
}

int hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    (void)dev;
    (void)data;
    (void)length;
    return 0;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    (void)dev;
    (void)data;
    return (int)length;
}

void hid_close(hid_device* dev) { (void)dev; }

const wchar_t* hid_error(hid_device* dev)
{
    (void)dev;
    return g_error;
}
