# One label of every kind of object the session draws; positions and sizes
# in dots of a 203 dpi printer, on a 4 x 6 inch label.
1
# A solid rectangle with rounded corners, top left.
18|RECTANGLE|40|40|200|100|4|0|2|SOLID|0
# A hollow circle beside it.
18|CIRCLE|300|40|150|150|8|0|0|NONE|0
# The graphic of the store, top right.
27|BOX.PNG|560|40|200|150|F
# A line of text, bold.
19|SESSION|40|250|700|90|Arial|MANUAL|28|L||0|F|1|T|F|F|F|F
# A horizontal line across the label.
10|40|400|770|400|6
# A solid arrow pointing right.
25|ARROW_RIGHT|40|450|300|120|0|4|SOLID|0|0|0|0|0
# A solid triangle.
39|3|500|450|760|450|630|620|SOLID|2
5
