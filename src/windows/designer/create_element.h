#pragma once
// Creating an element on the form being designed: the kind's defaults, what the kind needs
// asked first (its name, the related form, the looked-up field, the list source, the
// columns of a related-records list), the per-kind and per-form limits, and the combo's list
// source.
#include <QString>

#include <cstdint>

// Element kind and setting of each palette button: the setting is the text field's "ttype"
// or the button field's "doing" (-1 none); plain elements are made without questions.
struct PaletteEntry {
    const char* Key;
    int16_t Kind;
    int16_t Setting;
    bool Plain;
};
// The entry of group letter and number; false when the palette has no such button.
bool PaletteEntryOf(QChar group, int32_t number, PaletteEntry& entry);

// Adds an element of the kind at (x, y) twips to the form shown in the designer; unless
// plain, asks what the kind needs and its name, and a cancel at any question adds nothing.
// True when the element was added.
bool AddNewElement(int16_t kind, double x, double y, bool plain, int16_t setting);
// Whether the form may take one more element of the kind: fewer than 10,000 of it and fewer
// than 32,767 in all; else tells the user (unless quiet). ofKind is how many of the kind the
// form holds, counted here when negative (a caller adding many keeps its own count).
bool CanAddElementOfKind(int32_t formIndex, int16_t kind, bool quiet, int32_t ofKind = -1);
// Asks for the source of the combo's list and stores it; false when cancelled.
bool SetComboSource(int16_t elementIndex);
