#pragma once
// The calendar of a calendar folder (content type 3), drawn in the folder's pane.
struct ActionContext;

// Fills the folder's calendar with the events of its record source.
void FillRootCalendar(ActionContext& context);
