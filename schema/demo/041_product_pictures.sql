-- Demonstration pictures and a drawing of products, kept under the product card's program 200020.
-- The files are text formats (XPM pictures, a DXF drawing) so that one literal serves both backends;
-- they are stored uncompressed (isCompress 0), which the card reads like any stored file.
INSERT INTO pubattach (progID, ID, style, fileName, fileSize, description, isCompress, isEncrypt, contents) VALUES (200020, 11, 1, 'oil_filter.xpm', 340, '机油滤清器 W712/75', 0, 0, '/* XPM */
static char *oil_filter[] = {
"16 12 3 1",
". c #FFFFFF",
"b c #1F4E9C",
"r c #9C9C9C",
"....rrrrrrrr....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....bbbbbbbb....",
"....rrrrrrrr...."
};
');
INSERT INTO pubattach (progID, ID, style, fileName, fileSize, description, isCompress, isEncrypt, contents) VALUES (200020, 14, 1, 'brake_pad.xpm', 339, '前刹车片 P85020', 0, 0, '/* XPM */
static char *brake_pad[] = {
"16 12 3 1",
". c #FFFFFF",
"k c #202020",
"g c #7A7A7A",
"................",
"kkkkkkkkkkkkkkkk",
".k............k.",
".k.gggggggggg.k.",
".k.gggggggggg.k.",
".k.gggggggggg.k.",
".k.gggggggggg.k.",
".k.gggggggggg.k.",
".k.gggggggggg.k.",
".k............k.",
"kkkkkkkkkkkkkkkk",
"................"
};
');
INSERT INTO pubattach (progID, ID, style, fileName, fileSize, description, isCompress, isEncrypt, contents, createdate, modifydate, contenttype, password, isActive) VALUES (200020, 14, 5, 'brake_pad.dxf', 158, '', 0, 0, '0
SECTION
2
ENTITIES
0
LINE
8
0
10
0.0
20
0.0
11
120.0
21
0.0
0
LINE
8
0
10
120.0
20
0.0
11
120.0
21
45.0
0
CIRCLE
8
0
10
60.0
20
22.5
40
15.0
0
ENDSEC
0
EOF
', '2025-03-01 00:00:00', '2025-02-20 10:30:00', 'dxf', '', 1);
