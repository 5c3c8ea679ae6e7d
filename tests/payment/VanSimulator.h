#pragma once
// A card network's simulator library (from the build's dll/) standing behind
// the network's entries while the object lives, with what a request needs
// around it: the common module, the approval module, a fake signature pad,
// the network named in the terminal's first slot and a business number. Everything is given back
// on destruction.
#include "FakeSignPad.h"
#include "config/MyConfig.h"
#include "devices/VanLibraries.h"
#include "payment/uKV_SSTDataModule.h"
#include "platform/uKV_Common.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <vector>

class TVanSimulator {
public:
    struct TEntryOf {
        const char* name;
        TVanEntry* target;
    };

    TVanSimulator() = default;
    TVanSimulator(const TVanSimulator&) = delete;
    TVanSimulator& operator=(const TVanSimulator&) = delete;
    ~TVanSimulator() { Unload(); }

    // The library for network `van` (its VANName), its entries and a common
    // module working in `home`.
    testing::AssertionResult Load(const QString& van, const QString& library, std::vector<TEntryOf> entries,
                                  const QString& home)
    {
        library_ = dlopen(BuildPath((QStringLiteral("/dll/") + library).toUtf8().constData()).toLocal8Bit().constData(),
                          RTLD_NOW | RTLD_LOCAL);
        if (!library_)
            return testing::AssertionFailure() << dlerror();
        entries_ = std::move(entries);
        for (const TEntryOf& e : entries_) {
            saved_.push_back(*e.target);
            *e.target = dlsym(library_, e.name);
            if (!*e.target)
                return testing::AssertionFailure() << "no entry " << e.name;
        }
        savedActive_ = gbActiveVAN;
        gbActiveVAN = true;
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(home);
        CM = cm_.get();
        savedDMSST_ = DMSST;
        DMSST = &dmsst_;
        InstallSignPad(&pad);
        gConfig.VANName[0] = van;
        gConfig.VANNumber[0] = QStringLiteral("1234567");
        gConfig.RegNo = QStringLiteral("1208800767");
        return testing::AssertionSuccess();
    }

    void Unload()
    {
        if (cm_) {
            InstallSignPad(nullptr);
            DMSST = savedDMSST_;
            CM = savedCM_;
            cm_.reset();
            gbActiveVAN = savedActive_;
        }
        for (std::size_t i = 0; i < saved_.size(); ++i)
            *entries_[i].target = saved_[i];
        saved_.clear();
        if (library_)
            dlclose(library_);
        library_ = nullptr;
    }

    void* Library() const { return library_; }

    FakePad pad;

private:
    std::vector<TEntryOf> entries_;
    std::vector<TVanEntry> saved_;
    void* library_ = nullptr;
    bool savedActive_ = false;
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
    TDMSST dmsst_;
    TDMSST* savedDMSST_ = nullptr;
};
