/*
 * Copies each record into a shared object of its own, keeping the order.
 */
#include "core/network.h"

NetworkList toNetworkList(const QVector<Network>& records)
{
    NetworkList list;
    list.reserve(static_cast<size_t>(records.size()));
    for (const Network& record : records)
        list.push_back(std::make_shared<Network>(record));
    return list;
}
