/*
 * Maps a list kind to a newly built record editor for that list, owned by the returned pointer, so
 * the caller decides its lifetime. Each editor gets the shared editor context and the parent. One
 * editor class can serve more than one list kind, and kinds with no case here get nullptr.
 */
#include "editors/Editors.h"
#include "editors/ChannelEditor.h"
#include "editors/ContactEditor.h"
#include "editors/MemberEditors.h"
#include "editors/ChannelListEditors.h"
#include "editors/SmallEditors.h"

namespace velmo::editors {

std::unique_ptr<RecordEditor> CreateRecordEditor(const EditorContext& ctx, int listKind, QWidget* parent)
{
    switch (listKind) {
    case ListChannel: return std::make_unique<FrmXCH>(ctx, parent);
    case ListRadioID: return std::make_unique<FrmXPerson>(ctx, parent);
    case ListZone: return std::make_unique<FrmXZone>(ctx, parent);
    case ListScan: return std::make_unique<FrmXScan>(ctx, parent);
    case ListRoamingZone: return std::make_unique<FrmXRomaZone>(ctx, parent);
    case ListReceiveGroupCallList: return std::make_unique<FrmXGCall>(ctx, parent);
    case ListAnalogAddressBook: return std::make_unique<FrmXCB>(ctx, parent);
    case ListEncryptionCode: return std::make_unique<FrmXEmgCode1>(ctx, parent);
    case ListPrefabricatedSMS: return std::make_unique<FrmXSMS>(ctx, parent);
    case LISTAESEncryptionCode: return std::make_unique<FrmXEmgCode32>(ctx, parent);
    case ListAutoRepeaterOffsetFrequency: return std::make_unique<FrmXAutoRepFreq>(ctx, parent);
    // The talk group list and the digital contact list share one editor class. It is given the
    // list kind so it can tell the two apart.
    case ListTalkGroup:
    case ListDigitalContact: return std::make_unique<FrmXContact>(ctx, listKind, parent);
    case ListFM: return std::make_unique<FrmXFM>(ctx, parent);
    case ListAM: return std::make_unique<FrmXAM>(ctx, parent);
    case ListRoamingChannel: return std::make_unique<FrmXWanderCH>(ctx, parent);
    // Any other list kind gets nullptr, so callers must check the result before showing it.
    default: return nullptr;
    }
}

} // namespace velmo::editors
