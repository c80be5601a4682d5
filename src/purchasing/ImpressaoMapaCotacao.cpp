/*
 * Produces the price map of a quotation as a series of reports, one TListaTP per page set. Imprime
 * counts the lines, works out from the number of suppliers how many product sets are needed, and
 * sends each set either to the PDF archive or to the saida callback, with the service map last.
 * Archiving goes through a file on disk that is read back and attached to the images database. The
 * blank price form shares the same report settings but skips both routes and ends in the file the
 * caller names.
 */
#include "purchasing/ImpressaoMapaCotacao.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "data/Query.h"
#include "imagens/ImageStore.h"
#include "purchasing/TListaTP.h"
#include "reportkit/FuncoesRelatorio.h"

#include <QDir>
#include <QFile>

namespace {

// The statement must return a single number and use the parameter NUMERO, the only one set here.
int conta(Transaction &zelva, const QString &sql, qint64 numero)
{
    Query q(zelva);
    q.setSql(sql);
    q.setParam(QStringLiteral("NUMERO"), numero);
    return q.singleValue().toInt();
}

} // namespace

ImpressaoMapaCotacao::ImpressaoMapaCotacao(Transaction &zelva, Transaction *imagens, TDados *dados)
    : m_zelva(zelva), m_imagens(imagens), m_dados(dados)
{
}

QString ImpressaoMapaCotacao::NomeDocumento(qint64 numero, int parte)
{
    return QStringLiteral("MAPA DE COTAÇÃO") + QString::number(numero) + QStringLiteral("(parte%1)").arg(parte);
}

// The folder is chosen in three steps: pasta, then the program's folder when a system context
// exists, then the current directory. Quotation 123, part 2, gives "MAPA DE
// COTAÇÃO123(parte2).pdf" there.
QString ImpressaoMapaCotacao::Arquivo(qint64 numero, int parte) const
{
    QString onde = pasta;
    if (onde.isEmpty() && ContextoSistema::existe())
        onde = ContextoSistema::atual().pastaPrograma;
    return QDir(onde.isEmpty() ? QDir::currentPath() : onde).filePath(NomeDocumento(numero, parte) + QStringLiteral(".pdf"));
}

int ImpressaoMapaCotacao::Imprime(qint64 numero, const Opcoes &opcoes)
{
    // The destructor clears the archive flag on every way out, including a database exception, so
    // a failed run cannot turn the next print into an archive.
    struct FimDoPedido {
        bool &flag;
        ~FimDoPedido() { flag = false; }
    } fim{wSalvaNoGED};

    int produzidos = 0;
    if (conta(m_zelva, QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :NUMERO"), numero) > 0) {
        const int conjuntos = MapaCotacao::conjuntosNecessarios(MapaCotacao::fornecedoresDaCotacao(m_zelva, numero));
        for (int k = 0; k < conjuntos; ++k) {
            // The loop index is cast straight to the enum, which relies on the four product sets
            // being its first values, in page order. With 15 suppliers, k runs from 0 to 2 and
            // gives ListaTP, ListaTP1 and ListaTP2.
            TListaTP parte(MapaCotacao::Conjunto(k), m_zelva, m_dados);
            prepara(parte, numero, opcoes);
            // Archiving takes precedence over saida, and opcoes.direto has no effect on an
            // archived set.
            if (wSalvaNoGED)
                arquiva(parte, numero, k + 1);
            else if (saida)
                saida(parte.prepare(), opcoes.direto);
            ++produzidos;
        }
    }
    // Does not depend on the product lines, so a quotation with services alone still gets its map.
    // It goes to saida even in an archiving run, and is not part of the returned count.
    if (conta(m_zelva, QStringLiteral("SELECT COUNT(*) FROM SERVICOS_AF WHERE AF = :NUMERO"), numero) > 0 && saida) {
        TListaTP servicos(MapaCotacao::Conjunto::ListaTPServ, m_zelva, m_dados);
        servicos.NumeroPedido = numero;
        servicos.Hoje = Hoje;
        saida(servicos.prepare(), false);
    }
    return produzidos;
}

void ImpressaoMapaCotacao::prepara(TListaTP &parte, qint64 numero, const Opcoes &opcoes) const
{
    parte.NumeroPedido = numero;
    parte.xcbNomeCompleto = opcoes.nomeCompleto;
    parte.Hoje = Hoje;
    parte.ImprimirSemEstoques(opcoes.semEstoques);
    parte.SemFornecedor(opcoes.semFornecedor);
}

ExportResult ImpressaoMapaCotacao::ExportaFormulario(qint64 numero, const Opcoes &opcoes, const QString &arquivo)
{
    TListaTP parte(MapaCotacao::Conjunto::ListaTP, m_zelva, m_dados);
    // Works on a copy so that hiding the suppliers is forced for the form without changing the
    // caller's options.
    Opcoes formulario = opcoes;
    formulario.semFornecedor = true;
    prepara(parte, numero, formulario);
    return ExportaRelatorioPDF(parte, arquivo);
}

// Each failure shows a message and returns instead of throwing, so the loop in Imprime goes on to
// the next part.
void ImpressaoMapaCotacao::arquiva(TListaTP &parte, qint64 numero, int k)
{
    parte.RecolheTotal();
    const QString arquivo = Arquivo(numero, k);
    const ExportResult r = ExportaRelatorioPDF(parte, arquivo);
    // A part that did not reach its file is not stored: an empty or older document would be
    // taken for the map.
    if (!r.ok || !QFile::exists(arquivo)) {
        Prompter::current().error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, r.message));
        return;
    }
    // Tested after the export, so without an images database the PDF still remains in its folder.
    if (!m_imagens) {
        Prompter::current().error(QStringLiteral("Não há banco de imagens configurado para guardar %1.").arg(arquivo));
        return;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompter::current().error(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, f.errorString()));
        return;
    }
    ImageStore::anexa(*m_imagens, QStringLiteral("CONTACAO") + QString::number(numero), NomeDocumento(numero, k),
                      QStringLiteral("PDF"), f.readAll());
}
