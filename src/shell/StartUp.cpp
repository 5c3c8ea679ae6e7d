/*
 * Runs the start-up as one straight sequence over IStartUpSteps and reduces the outcome to a
 * TStartUpResult. A success flag travels through the sequence: while it is false the flagged steps
 * are skipped, but progress texts and unflagged steps still run. A false flag ends the run early
 * at two points, one before the data modules are made and one after the local tables are opened.
 * Whether the terminal is online is settled once, after the server check, and steers the later
 * branches.
 */
#include "shell/StartUp.h"

#include "config/MyConfig.h"
#include "platform/Log.h"

namespace {

// "Flag" steps run only while the success flag is true and replace it with
// their result; "always" steps run whatever it is. Every step shows its text
// first, whatever the flag.
class StartUpRun {
public:
    explicit StartUpRun(IStartUpSteps& s) : s_(s) {}

    TStartUpResult Run()
    {
        Step("프로그램 실행 준비중...", 0);
        Step("프로그램 상수 생성중...", 6);
        s_.CreateCM();
        Step("초기작업 환경 설정중...", 12);
        Flag([&] { return s_.InitPOS(); });
        logging_ = ok_;   // the log has its folder and name from here on
        Step("프로그램 DLL 로딩중...", 15);
        Flag([&] { return s_.LoadDlls(); });
        Step("연결 환경설정 로딩중...", 18);
        Flag([&] { return s_.InitConnection(); });
        Step("프로그램 환경설정 로딩중...", 21);
        Flag([&] { return s_.InitConfig(); });

        Step("데이터베이스 연결 준비중...", 24);
        // First early exit: the data modules do not exist yet, so Failed has none to free.
        if (!ok_)
            return Failed();
        s_.CreateDataModules();
        dataModules_ = true;

        Step("운영 데이터베이스 연결중...", 27);
        // A channel that cannot be made (an address or port that names none)
        // serves nothing, like a network that does not answer: the start goes
        // on offline, on the local tables and settings.
        const bool channel = s_.SDB_Open();
        // The results of these checks only decide whether the second one runs; the online state
        // itself is read from gConfig below.
        if (channel && s_.GetIntyn())
            s_.GetSEVer_yn();
        // Neither check has run in this case, so the flag is cleared here instead of keeping an
        // earlier value.
        if (!channel)
            gConfig.CnChkSerIn = false;
        // Copied once so that all later branches agree, even if a step changes the setting in
        // between.
        const bool online = gConfig.CnChkSerIn;

        Step("인터넷 연결 확인중...", 28);
        if (online) {
            gConfig.CnConnTarget = true;
        } else {
            Step("인터넷연결이 안되 local 작업 으로 변환 합니다..", 29);
            gConfig.CnChkIn_Yn = QStringLiteral("N");
            gConfig.CnConnTarget = false;
        }

        Step("가상 테이블 생성중...", 30);
        Flag([&] { return s_.OpenVTables(); });

        Step("서버 시간 동기화중...", 33);
        // The local time is not a flagged step, so its result cannot fail the start; a failed
        // server time does.
        if (gConfig.localyn == QLatin1String("1") || !online)
            s_.GetlocTime();
        else
            Flag([&] { return s_.GetSrvTime(); });

        Step("프로그램 업데이트 확인중...", 35);
        if (online && ok_) {
            // False means that an update is due. It clears the success flag as well, so the
            // flagged steps that follow are skipped.
            ok_ = s_.Update_Check();
            bUpdate_ = !ok_;
        }

        Flag([&] { return s_.LDB_Open(false); });

        Step("로컬 테이블 업데이트중...", 36);
        if (online && ok_)
            s_.UpdateLocalTable();

        LoadConfiguration(online);

        Step("로컬 테이블 연결중...", 39);
        Flag([&] { return s_.LDB_Open(true); });
        // Second early exit, now with data modules to free. With an update due and LoadConfig
        // successful, the run ends here with ok false and bUpdate true.
        if (!ok_)
            return Failed();

        Step("결제모듈 불러오는 중...", 42);
        // A failure here does not end the run at once: the windows are still made, and the false
        // flag becomes a failed result only at the end.
        Flag([&] { return s_.LoadVnDlls(); });
        Step("로컬 연결 설정 중...", 43);
        s_.OpenTcpCS();

        for (const TStartUpWindow& w : StartUpWindows()) {
            Step(w.text, w.position);
            for (const QString& cls : w.classNames)
                s_.CreateWindow(cls);
        }

        bool loginRefused = false;
        Step("로그인 정보 확인중...", 90);
        // StartLogin is called only when LoginPosition is "1"; with another setting the start goes
        // on without a login.
        if (gConfig.LoginPosition == QLatin1String("1") && !s_.StartLogin()) {
            ok_ = false;
            loginRefused = true;
            Log(QStringLiteral("시작 로그인이 취소되어 프로그램을 종료합니다."));
            // The windows go first; Failed frees the data modules afterwards.
            s_.FreeStartWindows();
        }
        if (!loginRefused) {
            Step("고객모니터 생성중...", 93);
            if (ok_ && gConfig.SubMonitor) {
                s_.CreateSubMonitor();
                if (!s_.SubMonitorShowing()) {
                    Step("고객모니터 표시중...", 96);
                    s_.ShowSubMonitor();
                }
            }
            Step("프로그램 실행중...", 99);
        }
        // Runs after a refused login too, but not on the two early exits.
        s_.KillCompanion();
        return ok_ ? TStartUpResult{true, bUpdate_} : Failed();
    }

private:
    // Online: the head-office row, copied into the local table. Offline or on
    // failure: the local twin of the row, else the local table, and the start
    // goes on with whatever they gave.
    void LoadConfiguration(bool online)
    {
        if (online && s_.LoadConfig()) {
            s_.udp_ConfigMake();
            return;
        }
        // Udp_ConfigSave is tried only when LoadLConfig fails, and the line is logged only when
        // both fail.
        if (!s_.LoadLConfig() && !s_.Udp_ConfigSave())
            Log(QStringLiteral("환경설정을 읽지 못했습니다. 기본 설정으로 실행합니다."));
        // Raises the flag whatever it was, so the steps after the configuration run again;
        // bUpdate_ keeps its value.
        ok_ = true;
    }

    void Step(const char* text, int position)
    {
        const QString t = QString::fromUtf8(text);
        s_.ShowProgress(t, position);
        Log(t);
    }

    template <class Op>
    void Flag(Op op)
    {
        if (ok_)
            ok_ = op();
    }

    void Log(const QString& line)
    {
        if (logging_)
            UpdateLog(line);
    }

    // Passes bUpdate_ on, so a due update is still reported when the start itself did not succeed.
    TStartUpResult Failed()
    {
        Log(QStringLiteral("프로그램 시작에 실패했습니다."));
        if (dataModules_)
            s_.FreeDataModules();
        return {false, bUpdate_};
    }

    IStartUpSteps& s_;
    bool ok_ = true;
    bool bUpdate_ = false;
    bool logging_ = false;
    bool dataModules_ = false;
};

}  // namespace

// The list order is the order of creation. The position only feeds the progress display, which is
// why it can step back, as from 88 to 77.
const QVector<TStartUpWindow>& StartUpWindows()
{
    static const QVector<TStartUpWindow> windows = {
        {45, "메인 화면 생성중...", {"TF201_Main"}},
        {48, "포스 알림창 생성중...", {"TF401_Dialog"}},
        {49, "포스 상태창 생성중...", {"TF402_StateDlg"}},
        {51, "판매창 생성중...", {"TF601_Sale", "TF602_GIFTCARDDELIVERY", "TF602_GIFTCARDINVENTORY"}},
        {55, "테이블 생성중...", {"TF604_Table"}},
        {56, "테이블POPUP메뉴 생성중...", {"TF604_POPUPMENU"}},
        {57, "메인 로그인 정보 생성중...", {"TF501_MainLogin"}},
        {59, "로그인 정보 생성중...", {"TF501_Login"}},
        {61, "직원 정보 생성중...", {"TF502_MngUsers"}},
        {62, "쿠폰창 생성중...", {"TF670_Coupon"}},
        {65, "키보드 생성중...", {"TF403_keyboard"}},
        {68, "고객찾기 창 생성중...", {"TF626_Member"}},
        {69, "테이블 이동내역 생성중...", {"TF671_MoveTable"}},
        {71, "수량등록창 생성중...", {"TF611_ItemModify"}},
        {74, "코스선택창 생성중...", {"TF612_CourceModify"}},
        {77, "임의등록창 생성중...", {"TF613_TempItems"}},
        {80, "테이블 고객정보창 생성중...", {"TF621_TblCustInfo"}},
        {84, "서명창 생성중...", {"TF605_Sign", "TF401_TavroPassword"}},
        {85, "예약테이블 생성중...", {"TF604_Table2"}},
        {86, "선입금내역 생성중...", {"TF627_Prepay"}},
        {87, "영수증창 생성중...", {"TF608_Receipt"}},
        {88, "로칼영수증창 생성중...", {"TF608_Receipts"}},
        {77, "기프티콘창 생성중...", {"TF619_GIFTICON"}},
        {77, "인쇄옵션창 생성중...", {"TF610_PRINTOPTION"}},
        {77, "가격추가창 생성중...", {"TF619_ADDPRICE"}},
        {78, "포인트사용창  생성중...", {"TF607_POINTCARD"}},
    };
    return windows;
}

QStringList UpdaterArguments(const QString& updateAddress)
{
    return {QStringLiteral("KV_ROVPOS.bz2"), QStringLiteral("KV_ROVPOS.exe"), updateAddress};
}

TStartUpResult RunStartUp(IStartUpSteps& s)
{
    return StartUpRun(s).Run();
}
