// Container contents: the item names a map lists for an object become real items the
// first time the object is opened.
#pragma once

// Fills the eight slots of Selected_Ext_Tile from the names they hold: "Empty" empties
// slot 0, "Random" rolls contents by the kind of object on the record's cell, and any
// other names are forged (a name the sheet lacks becomes "Widget"). Always 0.
int Generate_Contents();
