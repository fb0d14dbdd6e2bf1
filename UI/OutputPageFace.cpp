/*
 * Every control write goes through send(), which builds a kind-5 write request carrying one 16-bit
 * value at offset 0 and hands it over. writeLevel and writeIndex update their read-outs and then
 * send under the banked id. writeDelay sends its code unbanked. Focus clearing after a work-mode
 * change goes to the page's own on_ClearFocus.
 */
#include "UI/OutputPageFace.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/OutputRules.h"
#include "UI/Widgets/LineEditNum.h"

void OutputPageFace::clearFocusFor(FocusReason reason)
{
    if (reason == FocusReason::WorkMode)
        on_ClearFocus();
    else
        Page::clearFocusFor(reason);
}

void OutputPageFace::send(int id, int value)
{
    auto* data = RequestData::write(5, id);
    data->setI16(0, int16_t(value));
    handOver(data);
}

void OutputPageFace::sendBanked(int singId, int value)
{
    send(bankedId(singId), value);
}

void OutputPageFace::writeLevel(LineEditNum* readOut, int singId, float dB)
{
    const int code = OutputRules::levelCode(dB);
    // readOut may be null; the code is still written.
    if (readOut)
        readOut->setText(OutputRules::levelText(code));
    sendBanked(singId, code);
}

void OutputPageFace::writeDelay(LineEditNum* readOut, int num, int id, float ms)
{
    readOut->on_updateUi(ms);
    const int code = OutputRules::delayCode(ms);
    // Other pages hear of the new delay before the write is handed over.
    emit evt_Sound_Delay(num, code);
    send(id, code);
}

void OutputPageFace::writeIndex(LineEditNum* readOut, const QStringList& texts, int singId, int index)
{
    readOut->setText(LimiterTexts::at(texts, index));
    sendBanked(singId, index);
}
