/*
 * Holds the account as string fields that start from the defaults in one field table. The
 * constructor and InitData both apply that table, so a new field needs a member, a property and a
 * table entry to behave like the rest.
 */
#pragma once
// The online account, stored under "Account". Created and loaded; nothing signs in yet.

#include <string>

#include "datacenter/DataModel.h"
#include "datacenter/FieldTable.h"
#include "economy/RecordProperty.h"

namespace quillo {

class BaseAccount : public DataModel {
public:
    // Virtual dispatch inside a constructor stops at this class, so an InitData override in a
    // derived class would not run here.
    BaseAccount() { InitData(); }
    static RecordFields Fields();
    void InitData() override { Fields().ApplyDefaults(*this); }

    QUILLO_RECORD_PROPERTY(std::string, Name, name)
    QUILLO_RECORD_PROPERTY(std::string, Email, email)
    QUILLO_RECORD_PROPERTY(std::string, PhotoUrl, photoUrl)
    QUILLO_RECORD_PROPERTY(std::string, Providerid, providerid)
    QUILLO_RECORD_PROPERTY(std::string, Uid, uid)
    QUILLO_RECORD_PROPERTY(std::string, Userid, userid)
    QUILLO_RECORD_PROPERTY(std::string, Deviceid, deviceid)
    QUILLO_RECORD_PROPERTY(std::string, Token, token)
    QUILLO_RECORD_PROPERTY(std::string, LoginPlatform, loginPlatform)

protected:
    std::string name;
    std::string email;
    std::string photoUrl;
    std::string providerid;
    std::string uid;
    std::string userid;
    std::string deviceid;
    std::string token;
    std::string loginPlatform;
};

class Account final : public BaseAccount {};

}  // namespace quillo
