#pragma once

// The programs (xt_objects.progid) that the code names itself rather than reading them from a
// program row or a start option: the standard rows give them these numbers, and every library
// that must name one takes it from here.
namespace ProgramNumber {

inline constexpr int PluginRunner = 100027;     // the add-on runner of the plug-in folder
inline constexpr int TextChannels = 100048;     // the text-message channels keep their settings under it

inline constexpr int ProductCard = 200020;
inline constexpr int VehicleCard = 200021;
inline constexpr int CustomerCard = 200045;
inline constexpr int SupplierCard = 200046;
inline constexpr int OutsideShopCard = 200047;

inline constexpr int RepairOrder = 500005;
inline constexpr int Requisition = 500012;
inline constexpr int Settlement = 500013;
inline constexpr int FollowUpVisit = 500032;
inline constexpr int Dispatch = 500042;
inline constexpr int Quotation = 500052;
inline constexpr int Claim = 500058;

} // namespace ProgramNumber
