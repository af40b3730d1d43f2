// Grid and table-style operations called before they are built: each reports that it is
// not available yet and returns the failure value its callers expect.
