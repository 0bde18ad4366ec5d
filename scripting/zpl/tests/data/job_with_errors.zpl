^XA
^FX The first label prints once its script errors are accepted:
^FX commands it does not know, data without a font, a box with a parameter too many.
^LH0,0
^FO50,50^A0N,40,30^FDPRINTS DESPITE ERRORS^FS
^FO50,120^FDNO FONT FOR THIS^FS
^FO50,200^GB300,100,3,B,0,9^FS
^FT100,100^FDX^FS
^FO50,300^GB300,100,3^FS
^XZ
^XA
^FX A box without its field origin ends the job: this label is never printed.
^FO50,50^A0N,40,30^FDNEVER PRINTED^FS
^GB100,100,2^FS
^XZ
