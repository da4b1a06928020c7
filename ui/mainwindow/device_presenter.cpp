#include "ui/mainwindow/device_presenter.h"

#include <QCoreApplication>
#include <cstdio>

#include "ui/common/messages.h"

namespace sondara {

namespace {

// The instrument line's texts, in the language the program speaks.
struct DeviceTexts {
    Q_DECLARE_TR_FUNCTIONS(DeviceTexts)
};

std::string Text(const QString& text) { return text.toStdString(); }

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

template <typename Number>
std::string NumberList(const std::vector<Number>& first, std::size_t count) {
    std::string list;
    for (Number n : first) {
        if (!list.empty()) list += ", ";
        list += std::to_string(n);
    }
    if (count > first.size()) list += " …";
    return list;
}

std::string NumberList(const DownloadFinished& done) { return NumberList(done.missing, done.missingCount); }

std::string EndCause(DownloadEnd end) {
    switch (end) {
        case DownloadEnd::LastNumber:
            return "";
        case DownloadEnd::QuietLine:
            return Text(DeviceTexts::tr("线路上已无数据。"));
        case DownloadEnd::LinkLost:
            return Text(DeviceTexts::tr("串口连接已断开。"));
        case DownloadEnd::Cancelled:
            return Text(DeviceTexts::tr("读取已取消。"));
    }
    return "";
}

}  // namespace

std::string InstrumentReplyCaption() { return Text(DeviceTexts::tr("设备回复信息")); }

std::string InstrumentName(Instrument instrument) {
    return Text(instrument == Instrument::Probe ? DeviceTexts::tr("探管") : DeviceTexts::tr("同步器"));
}

std::string VersionLine(const TestAnswered& a) {
    char hardware[48], software[48];
    std::snprintf(hardware, sizeof hardware, "%d.%d.%d", a.hardware[0], a.hardware[1], a.hardware[2]);
    std::snprintf(software, sizeof software, "%d.%d.%d", a.software[0], a.software[1], a.software[2]);
    return Text(DeviceTexts::tr("硬件版本：%1; 软件版本：%2")
                    .arg(QString::fromLatin1(hardware), QString::fromLatin1(software)));
}

std::string IncompleteDownloadText(const DownloadFinished& d) {
    const std::string text = Text(DeviceTexts::tr("%1数据读取不完整：应有%2条，已收到%3条，缺少%4条（编号 %5）。")
                                      .arg(QString::fromStdString(InstrumentName(d.instrument)))
                                      .arg(d.announced)
                                      .arg(d.stored + d.skipped)
                                      .arg(d.missingCount)
                                      .arg(QString::fromStdString(NumberList(d))));
    std::string unconfirmed;
    if (d.unconfirmedCount > 0) {
        unconfirmed = Text(DeviceTexts::tr("\n其中%1条读到了，但经%2次读取仍无法确认内容，未保存（编号 %3）。")
                               .arg(d.unconfirmedCount)
                               .arg(d.reads)
                               .arg(QString::fromStdString(NumberList(d.unconfirmed, d.unconfirmedCount))));
    }
    return EndCause(d.end) + text + unconfirmed +
           Text(DeviceTexts::tr("\n已收到的记录已保留；再次“读取历史数据”可只补读缺少的记录。"));
}

std::string ConflictText(const DownloadFinished& d) {
    if (d.conflictCount == 0) return "";
    return Text(DeviceTexts::tr("同一编号内容不同的记录%1条（编号 %2），已保留确认过的内容。")
                    .arg(d.conflictCount)
                    .arg(QString::fromStdString(NumberList(d.conflicts, d.conflictCount))));
}

std::string CalibrationRefusedText(const CalibrationRefused& e) {
    return Text(
        DeviceTexts::tr("探管标定数据读取%1次仍无法确认（数据块 %2），未读取历史数据：线路干扰过大，请检查连接后重试。")
            .arg(e.reads)
            .arg(QString::fromStdString(NumberList(e.blocks, e.blocks.size()))));
}

std::string OpenFailureText(const OpenFailure& f) {
    switch (f.kind) {
        case OpenFailure::None:
            return "";
        case OpenFailure::AlreadyOpen:
            return Text(DeviceTexts::tr("串口已打开：")) + f.device;
        case OpenFailure::NoDevice:
            return Text(DeviceTexts::tr("设备不存在：")) + f.device;
        case OpenFailure::Permission:
            return Text(DeviceTexts::tr("没有使用权限：%1（需要加入 dialout 组，重新登录后生效）")
                            .arg(QString::fromStdString(f.device)));
        case OpenFailure::Busy: {
            std::string owner;
            if (f.lockOwnerPid != 0)
                owner = Text(
                    DeviceTexts::tr("（%1 %2）")
                        .arg(QString::fromStdString(f.lockOwner.empty() ? Text(DeviceTexts::tr("进程")) : f.lockOwner))
                        .arg(f.lockOwnerPid));
            return Text(DeviceTexts::tr("串口被其他程序占用%1：%2")
                            .arg(QString::fromStdString(owner), QString::fromStdString(f.device)));
        }
        case OpenFailure::Other:
            return Text(
                DeviceTexts::tr("%1：%2").arg(QString::fromStdString(f.device), QString::fromStdString(f.detail)));
    }
    return "";
}

bool ConfirmClearMemory(Instrument instrument) {
    const QString text = instrument == Instrument::Probe ? DeviceTexts::tr("将会清空探管中所有数据，是否继续?")
                                                         : DeviceTexts::tr("将会清空同步器中所有数据，是否继续?");
    return ShowMessage(Text(text), Text(DeviceTexts::tr("警告")), MessageIcon::Question, MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

void DevicePresenter::Present(const DownloadStarted& e, DeviceView& view) {
    view.FillRecordRows(e.instrument, e.kept);
    view.SetProgress(0);
    view.SetStatusText(Text(DeviceTexts::tr("数据读取中....")));
    view.SetRecordCount(static_cast<std::uint32_t>(e.kept), e.announced);
    if (e.announced == 0) {
        ShowMessage(Text(e.instrument == Instrument::Probe ? DeviceTexts::tr("探管中没有存储数据")
                                                           : DeviceTexts::tr("同步器中没有存储数据")),
                    InstrumentReplyCaption(), MessageIcon::Information);
    }
}

void DevicePresenter::Present(const DownloadFinished& e, DeviceView& view) {
    view.SetStatusText(Text(e.complete() ? DeviceTexts::tr("数据读取完成") : DeviceTexts::tr(kIncompleteStatus)));
    view.SetProgress(100);
    if (e.holesAssembled) {
        view.ClearRows();
        view.FillHoleRows();
    } else if (e.reads > 1 || e.unconfirmedCount > 0) {
        // Records that could not be confirmed were taken out of the table again.
        view.FillRecordRows(e.instrument, e.stored);
    }
    view.MarkModified();  // a download is unsaved data
    std::string text;
    if (!e.complete())
        text = IncompleteDownloadText(e);
    else if (e.end != DownloadEnd::LastNumber)
        text = EndCause(e.end);
    if (e.conflictCount > 0 || strayHeaders_ > 0 || (!e.complete() && impossible_ > 0)) {
        text += Text(DeviceTexts::tr("\n线路干扰：拒收内容不可能的数据帧%1个，多余的数据头%2个。")
                         .arg(impossible_)
                         .arg(strayHeaders_));
        if (e.conflictCount > 0) text += "\n" + ConflictText(e);
    }
    lossTold_ = e.end == DownloadEnd::LinkLost;
    impossible_ = conflicting_ = strayHeaders_ = 0;
    if (!text.empty()) ShowMessage(text, Text(DeviceTexts::tr("警告")), MessageIcon::Warning);
}

void DevicePresenter::Present(const Failed& e, DeviceView& view) {
    switch (e.reason) {
        case FailReason::TimedOut:
            ShowMessage(Text(DeviceTexts::tr("超时，无返回数据")), Text(DeviceTexts::tr("警告")), MessageIcon::Warning);
            view.SetStatusText(Text(DeviceTexts::tr("任务失败")));
            view.SetProgress(0);
            break;
        case FailReason::LinkClosed:
            ShowMessage(Text(DeviceTexts::tr("串口没有打开")), Text(DeviceTexts::tr("警告！")), MessageIcon::Warning);
            break;
        case FailReason::LinkLost:
            // A download it cut short has already said so, with what is missing.
            view.LinkClosed();
            if (!lossTold_) {
                // Outside a download no task failed: the line went down, and the status
                // bar says so rather than pairing "任务失败" with the last download's count.
                view.SetStatusText(Text(DeviceTexts::tr(kLinkLostText)));
                ShowMessage(Text(DeviceTexts::tr(kLinkLostText)), Text(DeviceTexts::tr("错误")), MessageIcon::Error);
            }
            lossTold_ = false;
            break;
    }
}

void DevicePresenter::Present(const DeviceEvent& event, DeviceView& view) {
    std::visit(Overloaded{
                   [&](const DownloadStarted& e) { Present(e, view); },
                   [&](const DownloadProgress& e) {
                       view.SetProgress(e.percent);
                       view.SetRecordCount(e.done, e.total);
                   },
                   [&](const RecordStored& e) {
                       view.MarkModified();
                       if (e.index + 1 == e.count) {
                           if (e.instrument == Instrument::Probe)
                               view.AppendProbeRow(e.index);
                           else
                               view.AppendSyncRow(e.index);
                       } else {
                           // A record filled in before others moves the rows behind it.
                           view.FillRecordRows(e.instrument, e.count);
                       }
                   },
                   [&](const DownloadFinished& e) { Present(e, view); },
                   [&](const FrameRefused& e) {
                       if (e.reason == RefusedBecause::Impossible)
                           ++impossible_;
                       else if (e.reason == RefusedBecause::ConflictingRepeat)
                           ++conflicting_;
                       else
                           ++strayHeaders_;
                   },
                   [&](const TestAnswered& e) {
                       ShowMessage(Text(DeviceTexts::tr("设备连接正常!\n")) + VersionLine(e), InstrumentReplyCaption(),
                                   MessageIcon::Information);
                   },
                   [&](const ClockAnswered& e) { view.ShowInstrumentClock(e.clock); },
                   [&](const MemoryCleared&) {
                       view.ClearRows();
                       view.SetStatusText(Text(DeviceTexts::tr("任务完成")));
                       view.SetProgress(100);
                       ShowMessage(Text(DeviceTexts::tr("数据已清空")), InstrumentReplyCaption(),
                                   MessageIcon::Information);
                   },
                   [&](const ClearStarted&) {
                       view.SetStatusText(Text(DeviceTexts::tr("清空中，稍候....")));
                       view.SetProgress(0);
                   },
                   [&](const ClearProgress& e) { view.SetProgress(e.percent); },
                   [&](const ClockCommandSent&) { view.SetStatusText(Text(DeviceTexts::tr("程序准备就绪"))); },
                   [&](const CalibrationComplete&) {},
                   [&](const CalibrationRefused& e) {
                       impossible_ = conflicting_ = strayHeaders_ = 0;  // no download followed
                       view.SetStatusText(Text(DeviceTexts::tr("任务失败")));
                       view.SetProgress(0);
                       ShowMessage(CalibrationRefusedText(e), Text(DeviceTexts::tr("警告")), MessageIcon::Warning);
                   },
                   [&](const RealTimeStarted&) { view.OpenLiveValuesDisplay(); },
                   [&](const LiveSample& e) { view.ShowLiveValues(e.values); },
                   [&](const Failed& e) { Present(e, view); },
               },
               event);
}

}  // namespace sondara
