// Linked with one whole layer archive and only the layers below it: a symbol that the layer takes
// from a higher layer stays undefined and fails this link.
int main() { return 0; }
