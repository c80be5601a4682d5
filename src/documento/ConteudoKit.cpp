/*
 * Reads a kit's items through a query keyed by the kit list's current line. The list's scroll and
 * post hooks run abre() again, but only while this dataset is open, so the first abre() must come
 * from the screen.
 */
#include "documento/ConteudoKit.h"

#include "data/FieldType.h"
#include "documento/FuncoesDocumento.h"

ConteudoKit::ConteudoKit(Transaction &principal, Dataset &kits, QObject *parent) : Dataset(principal, parent), m_kits(kits)
{
    setObjectName(QStringLiteral("ConteudoKit"));
    setReadOnly(true);
    setSelectSql(QStringLiteral("SELECT PACOTE2.CODIGO, MATMED.A_NOME, PACOTE2.QUANTIDADE, PACOTE2.DISPENSAR\n"
                                "FROM PACOTE2 LEFT JOIN MATMED ON MATMED.CODIGOMM = PACOTE2.CODIGO\n"
                                "WHERE Pacote2.PACOTE = :KIT\n"
                                "ORDER BY MATMED.A_NOME"));
    addCalculatedField(QStringLiteral("TOTAL"), FieldType::Numeric);
    onCalcFields.add(this, [this](Dataset &d) {
        const Decimal kits = m_kits.active() && !m_kits.isEmpty() ? m_kits.fieldByName("QUANTIDADE").asDecimal() : Decimal();
        // An item of quantity 2 on a line of 3 kits gives 6.
        d.fieldByName("TOTAL").setAsDecimal(d.fieldByName("QUANTIDADE").asDecimal() * kits);
    });
    // A kit line moved to or just chosen and saved shows its own items.
    for (Hook<Dataset> *h : {&m_kits.afterScroll, &m_kits.afterPost})
        h->add(this, [this](Dataset &) {
            if (active())
                abre();
        });
}

void ConteudoKit::abre()
{
    // Closed first so that the query runs again with the new parameter; a closed or empty kit list
    // asks for kit 0.
    close();
    const qint64 kit = m_kits.active() && !m_kits.isEmpty() ? InteiroDoCampo(m_kits.fieldByName("KIT")) : 0;
    setParam(QStringLiteral("KIT"), kit);
    open();
}
