// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value. None is missing now.
