/*
 * Registers the tunable balance values of three math classes by appending one descriptor per value
 * to a list the caller owns. Each descriptor ties a remote key to the address of a static field,
 * together with the class and field names as text. Some entries also carry a persistent flag or a
 * check built by BalanceValidation. Nothing is fetched or assigned here; the fields are only
 * pointed at, and being static they stay valid for the whole run.
 */
#include "game/economy/EconomyRemoteVariables.hpp"

#include "game/economy/BalanceValidation.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"

namespace pv {

// Entries are added behind whatever the list already holds and nothing is cleared, so a second
// call on the same list would register every key twice.
void AppendEconomyRemoteVariables(std::vector<RemoteVariableInfo>& out) {
    // Named so that the flag can be read at the call sites. It goes to the parameter tables and
    // the level caps; the times, speeds and profit bonus go without it.
    const bool persistent = true;
    // The field appears twice, as an address and as text. A rename breaks the build at the
    // address, but the string has to be changed by hand.
    out.push_back(
        RemoteVar("nests_params", &NestsMath::_nestsParams, "pv::NestsMath", "_nestsParams", persistent));
    // The check is given the key again, so both strings in this entry must stay equal.
    out.push_back(RemoteVar("nests_max_level", &NestsMath::_nestsMaxLevel, "pv::NestsMath", "_nestsMaxLevel",
                            persistent, BalanceValidation::MaxLevelCheck("nests_max_level")));
    out.push_back(
        RemoteVar("base_hatching_time", &NestsMath::_baseHatchingTime, "pv::NestsMath", "_baseHatchingTime"));
    out.push_back(
        RemoteVar("min_hatching_time", &NestsMath::_minHatchingTime, "pv::NestsMath", "_minHatchingTime"));
    out.push_back(RemoteVar("base_growing_up_time", &NestsMath::_baseGrowingUpTime, "pv::NestsMath",
                            "_baseGrowingUpTime"));
    out.push_back(RemoteVar("min_growing_up_time", &NestsMath::_minGrowingUpTime, "pv::NestsMath",
                            "_minGrowingUpTime"));
    out.push_back(
        RemoteVar("base_laying_time", &NestsMath::_baseLayingTime, "pv::NestsMath", "_baseLayingTime"));
    out.push_back(
        RemoteVar("min_laying_time", &NestsMath::_minLayingTime, "pv::NestsMath", "_minLayingTime"));

    out.push_back(RemoteVar("receptions_params", &ReceptionMath::_receptionsParams, "pv::ReceptionMath",
                            "_receptionsParams", persistent));
    out.push_back(RemoteVar("reception_max_level", &ReceptionMath::_receptionMaxLevel, "pv::ReceptionMath",
                            "_receptionMaxLevel", persistent,
                            BalanceValidation::MaxLevelCheck("reception_max_level")));
    out.push_back(RemoteVar("bird_profit_bonus", &ReceptionMath::birdProfitBonus, "pv::ReceptionMath",
                            "birdProfitBonus"));
    out.push_back(RemoteVar("base_client_arrival_time", &ReceptionMath::_baseClientArrivalTime,
                            "pv::ReceptionMath", "_baseClientArrivalTime"));
    out.push_back(RemoteVar("min_client_arrival_time", &ReceptionMath::_minClientArrivalTime,
                            "pv::ReceptionMath", "_minClientArrivalTime"));
    out.push_back(RemoteVar("base_service_time", &ReceptionMath::_baseServiceTime, "pv::ReceptionMath",
                            "_baseServiceTime"));
    out.push_back(RemoteVar("min_service_time", &ReceptionMath::_minServiceTime, "pv::ReceptionMath",
                            "_minServiceTime"));

    out.push_back(RemoteVar("flying_school_params", &FlyingSchoolMath::_balanceParams, "pv::FlyingSchoolMath",
                            "_balanceParams", persistent));
    out.push_back(RemoteVar("flying_school_max_level", &FlyingSchoolMath::_flyingSchoolMaxLevel,
                            "pv::FlyingSchoolMath", "_flyingSchoolMaxLevel", persistent,
                            BalanceValidation::MaxLevelCheck("flying_school_max_level")));
    // The flag is spelled out as false only because the check comes after it in the argument list.
    out.push_back(RemoteVar("base_bus_speed_per_unit", &FlyingSchoolMath::_baseBusSpeedPerUnit,
                            "pv::FlyingSchoolMath", "_baseBusSpeedPerUnit", false,
                            BalanceValidation::SpeedCheck("base_bus_speed_per_unit")));
    out.push_back(RemoteVar("max_bus_speed_per_unit", &FlyingSchoolMath::_maxBusSpeedPerUnit,
                            "pv::FlyingSchoolMath", "_maxBusSpeedPerUnit", false,
                            BalanceValidation::SpeedCheck("max_bus_speed_per_unit")));
    // No check is attached to the learning times here; FlyingSchoolMath::Create tests both when a
    // school is built.
    out.push_back(RemoteVar("base_learning_time", &FlyingSchoolMath::_baseLearningTime,
                            "pv::FlyingSchoolMath", "_baseLearningTime"));
    out.push_back(RemoteVar("min_learning_time", &FlyingSchoolMath::_minLearningTime, "pv::FlyingSchoolMath",
                            "_minLearningTime"));
}

}  // namespace pv
