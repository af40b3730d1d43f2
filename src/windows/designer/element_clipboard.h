#pragma once
// The designer's clipboard and removing elements: the selection (one element or a group)
// copied, cut, pasted into the form being designed, or deleted.
void CutSelectedElements();
void CopySelectedElements();
void PasteElements();
void DeleteSelectedElements();
