// Rendering operations called before they are built would report here that they are not
// available yet and return their failure value; every one of them is built now.
