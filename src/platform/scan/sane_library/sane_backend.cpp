// The scanner library: SANE behind the program's scanner interface.
#include "platform/scan/sane_library.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace {

using namespace scan;

// Finds an active option by name and returns its index, or -1 with found left as it was. Numbering
// starts at 1 because SANE keeps option 0 for the number of options, and a null descriptor marks
// the end. Inactive options are passed over, as they can be neither read nor set in the device's
// present state.
int OptionIndex(SANE_Handle handle, const char* name, const SANE_Option_Descriptor*& found)
{
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) {
            found = d;
            return i;
        }
    }
}

// Fixed values carry 16 fraction bits: 19660800 / 65536 gives 300. Integer options hold the dpi
// directly.
int32_t ToDpi(const SANE_Option_Descriptor* d, SANE_Word w)
{
    return d->type == SANE_TYPE_FIXED ? static_cast<int32_t>(std::lround(SANE_UNFIX(w))) : w;
}

// A thin layer over the SANE calls. Status numbers pass through unchanged, because ScanStatus uses
// SANE's own values. No option descriptor is kept between calls, since setting one option can
// change the others.
class Backend : public SaneBackend {
public:
    Backend() { m_started = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~Backend() override
    {
        // sane_exit belongs only to a successful sane_init. Handles from Open are no longer valid
        // after it.
        if (m_started)
            sane_exit();
    }
    bool Started() const override { return m_started; }

    std::vector<ScanSource> Devices() override
    {
        std::vector<ScanSource> sources;
        const SANE_Device** list = nullptr;
        if (!m_started || sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list)
            return sources;
        // The list ends with a null entry and belongs to SANE, which may replace it at the next
        // query, so the texts are copied out.
        for (int i = 0; list[i]; ++i)
            sources.push_back({QString::fromUtf8(list[i]->name), QString::fromUtf8(list[i]->vendor),
                               QString::fromUtf8(list[i]->model)});
        return sources;
    }

    void* Open(const QString& name, int32_t& status) override
    {
        SANE_Handle handle = nullptr;
        status = sane_open(name.toUtf8().constData(), &handle);
        return status == SANE_STATUS_GOOD ? handle : nullptr;
    }

    ScanChoices Choices(void* handle) override
    {
        ScanChoices c;
        const SANE_Option_Descriptor* d = nullptr;
        if (OptionIndex(handle, SANE_NAME_SCAN_MODE, d) > 0 && d->type == SANE_TYPE_STRING &&
            d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                c.Modes << QString::fromUtf8(*s);
            // One byte more than the option's size, all zero, so the text is terminated even if
            // the backend fills the whole size.
            QByteArray value(d->size + 1, '\0');
            if (sane_control_option(handle, OptionIndex(handle, SANE_NAME_SCAN_MODE, d),
                                    SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
                c.Mode = QString::fromUtf8(value.constData());
        }
        const int r = OptionIndex(handle, SANE_NAME_SCAN_RESOLUTION, d);
        // The index is tested first: when no resolution option was found, d is null or still
        // points to the mode's descriptor.
        if (r > 0 && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) &&
            d->size == sizeof(SANE_Word)) {
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                // Entry 0 of a SANE word list is its length; the values run from 1 to that length
                // inclusive.
                for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k)
                    c.Resolutions.push_back(ToDpi(d, d->constraint.word_list[k]));
            } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
                const int32_t lo = ToDpi(d, d->constraint.range->min);
                const int32_t hi = ToDpi(d, d->constraint.range->max);
                // A range of 50 to 600 offers 75 through 600. One that holds none of these steps,
                // such as 2400 to 4800, offers its lower end, 2400, so a range never leaves the
                // list empty.
                for (const int32_t dpi : {75, 100, 150, 200, 300, 400, 600, 1200})
                    if (dpi >= lo && dpi <= hi)
                        c.Resolutions.push_back(dpi);
                if (c.Resolutions.empty())
                    c.Resolutions.push_back(lo);
            }
            // If the value cannot be read, Resolution stays 0 while the list is still returned.
            SANE_Word w = 0;
            if (sane_control_option(handle, r, SANE_ACTION_GET_VALUE, &w, nullptr) == SANE_STATUS_GOOD)
                c.Resolution = ToDpi(d, w);
        }
        return c;
    }

    // The option's own type decides how the text is read. An option that is missing, inactive or
    // not settable answers unsupported, and text that does not fit the type answers invalid, both
    // before SANE is asked to set anything.
    int32_t SetOption(void* handle, const QString& name, const QString& value) override
    {
        const SANE_Option_Descriptor* d = nullptr;
        const QByteArray key = name.toUtf8();
        const int i = OptionIndex(handle, key.constData(), d);
        if (i <= 0 || !SANE_OPTION_IS_SETTABLE(d->cap))
            return SANE_STATUS_UNSUPPORTED;
        switch (d->type) {
        case SANE_TYPE_BOOL: {
            // Any text other than "true" or "1" switches the option off.
            SANE_Word w =
                value == QLatin1String("true") || value == QLatin1String("1") ? SANE_TRUE : SANE_FALSE;
            return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &w, nullptr);
        }
        case SANE_TYPE_INT:
        case SANE_TYPE_FIXED: {
            // A larger size means an array of words, and only one word is passed here.
            if (d->size != sizeof(SANE_Word))
                return SANE_STATUS_UNSUPPORTED;
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                return SANE_STATUS_INVAL;
            SANE_Word w =
                d->type == SANE_TYPE_FIXED ? SANE_FIX(number) : static_cast<SANE_Word>(std::lround(number));
            return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &w, nullptr);
        }
        case SANE_TYPE_STRING: {
            QByteArray text = value.toUtf8();
            // The option's size includes the closing zero: a size of 6 takes "Color" but not
            // "Lineart".
            if (text.size() >= d->size)
                return SANE_STATUS_INVAL;
            // Padded to the full size, because the backend may write the value it really set back
            // into this buffer.
            text.resize(d->size, '\0');
            return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, text.data(), nullptr);
        }
        default:
            return SANE_STATUS_UNSUPPORTED;
        }
    }

    int32_t Start(void* handle) override { return sane_start(handle); }

    int32_t Parameters(void* handle, FrameParameters& p) override
    {
        SANE_Parameters s;
        const SANE_Status status = sane_get_parameters(handle, &s);
        // On failure p keeps what it held before.
        if (status != SANE_STATUS_GOOD)
            return status;
        p.Format = s.format;
        p.LastFrame = s.last_frame;
        p.BytesPerLine = s.bytes_per_line;
        p.PixelsPerLine = s.pixels_per_line;
        // SANE gives -1 here when the height is not known in advance, as with hand scanners.
        p.Lines = s.lines;
        p.Depth = s.depth;
        return SANE_STATUS_GOOD;
    }

    int32_t Read(void* handle, unsigned char* buffer, int32_t room, int32_t& length) override
    {
        // Starts at 0, so length is defined even when the read fails or the frame has ended.
        SANE_Int got = 0;
        const SANE_Status status = sane_read(handle, buffer, room, &got);
        length = got;
        return status;
    }

    void Cancel(void* handle) override { sane_cancel(handle); }
    void Close(void* handle) override { sane_close(handle); }
    QString StatusText(int32_t status) override
    {
        return QString::fromUtf8(sane_strstatus(static_cast<SANE_Status>(status)));
    }

private:
    bool m_started = false;
};

}  // namespace

// C linkage keeps the name plain, so that it can be looked up as kMakeSaneBackend, and the
// visibility attribute exports it even from a build that hides symbols. The caller owns the object
// and must delete it while this library is still loaded, as its code lives here. It is returned
// even when SANE did not start, so Started() has to be asked first.
extern "C" __attribute__((visibility("default"))) SaneBackend* ZymMakeSaneBackend()
{
    return new Backend();
}
