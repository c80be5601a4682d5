#include "ui/CaixaInteiro.h"

#include "base/ControleDeErro.h"
#include "ui/ValorDigitado.h"

#include <QLineEdit>

namespace CaixaInteiro {

void instala(QLineEdit *caixa, qint64 minimo, qint64 maximo, const QString &rotulo)
{
    // A validator would let through, or keep out, what this box reads another way.
    caixa->setValidator(nullptr);
    caixa->setProperty("zelvaroCaixaInteiro", true);
    caixa->setProperty("zelvaroMinimo", minimo);
    caixa->setProperty("zelvaroMaximo", maximo);
    caixa->setProperty("zelvaroRotulo", rotulo);
    caixa->setProperty("zelvaroTextoAceito", caixa->text());
    QObject::connect(caixa, &QLineEdit::editingFinished, caixa, [caixa] {
        try {
            valor(caixa);
            caixa->setProperty("zelvaroTextoAceito", caixa->text());
        } catch (...) {
            caixa->setText(caixa->property("zelvaroTextoAceito").toString());
            ControleDeErroException(std::current_exception());
        }
    });
    // Filled by the screen (a stored filter, a default): that is the text to go back to.
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa] {
        if (!caixa->isModified())
            caixa->setProperty("zelvaroTextoAceito", caixa->text());
    });
}

std::optional<qint64> valor(const QLineEdit *caixa)
{
    return ValorDigitado::inteiro(caixa->text(), caixa->property("zelvaroMinimo").toLongLong(),
                                  caixa->property("zelvaroMaximo").toLongLong(), caixa->property("zelvaroRotulo").toString());
}

bool eh(const QLineEdit *caixa)
{
    return caixa->property("zelvaroCaixaInteiro").toBool();
}

} // namespace CaixaInteiro
