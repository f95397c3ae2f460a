#pragma once
// A small codeplug shared by the damaged-input tests and the radio image fuzz target.
#include "model/Codeplug.h"

namespace velmo::fixtures {

// A handful of entries in the lists the readers treat specially (counts, packed texts).
inline void fillSmall(Codeplug& cp)
{
    for (int i = 0; i < 3; ++i) {
        cp.Persons[i].Valid = 1;
        cp.Persons[i].Code = 1000 + i;
        cp.Persons[i].Name = "Person";
        cp.ChannelDadas[i].Valid = 1;
        cp.ChannelDadas[i].RX_Fre = 438.5 + i;
        cp.Zones[i].Valid = 1;
        cp.Zones[i].CH_Count = 2;
        cp.Zones[i].CH_Index[0] = 0;
        cp.Zones[i].CH_Index[1] = 1;
        cp.Zones[i].ZoneName = "Zone";
    }
    for (int i = 0; i < 12; ++i) {
        ContactData& c = cp.Contacts[i];
        c.ID = i + 1;
        c.Valid = 1;
        c.Call_Type = 1;
        c.Code = 9000 + i;
        c.Name = "Group";
        ContactData& x = cp.RX_Contacts[i];
        x.ID = i + 1;
        x.Valid = 1;
        x.Code = 2300000 + i;
        x.Name = "Someone";
        x.City = "Town";
        x.CallSign = "AB1CD";
    }
}

} // namespace velmo::fixtures
