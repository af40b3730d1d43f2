// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers the failure value its callers expect.
