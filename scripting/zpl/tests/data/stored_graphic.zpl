^XA
^FX The logo comes from the graphics store; the text goes below it.
^FO0,0^GFA,8,8,1,FFFFFFFFFFFFFFFF^FS
^FO40,360^A0N,40,32^FDSTORED LOGO ABOVE^FS
^FO40,420^GB400,60,3^FS
^XZ
