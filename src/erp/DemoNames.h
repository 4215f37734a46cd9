#pragma once

#include <string_view>
#include <vector>

// Word lists from which the demo data composes names and addresses.
namespace erp::demo {

struct City {
    std::string_view name;
    std::string_view uf;
    int cepFirst;  // first five digits of the city's postal codes
    int cepLast;
    std::string_view areaCode;
};

// Region 0: the interior of São Paulo; region 1: Pernambuco.
const std::vector<City>& CitiesOfRegion(int region);
const std::vector<std::string_view>& FirstNames();
const std::vector<std::string_view>& Surnames();
const std::vector<std::string_view>& StreetNames();
const std::vector<std::string_view>& Districts();
const std::vector<std::string_view>& StoreKinds();
const std::vector<std::string_view>& StoreNames();

}  // namespace erp::demo
