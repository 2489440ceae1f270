// Heavy third-party headers that almost every translation unit includes.
#pragma once
#include <Ogre.h>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/signals2.hpp>
#include <boost/bind/bind.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>
