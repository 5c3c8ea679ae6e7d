#pragma once
// TDMU: the data module of the local schema upgrade. One instance, DMU.
class TDMU {
public:
    bool UpdateLocalTable();
};

extern TDMU* DMU;
