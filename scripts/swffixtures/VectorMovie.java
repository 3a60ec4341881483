import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Rectangle2D;
import java.io.File;
import org.freehep.graphicsio.swf.SWFGraphics2D;

public class VectorMovie {
    public static void main(String[] args) throws Exception {
        SWFGraphics2D g = new SWFGraphics2D(new File(args[0]), new Dimension(200, 100));
        g.startExport();
        g.setColor(new Color(0x33, 0x66, 0xCC));
        g.fill(new Rectangle2D.Double(20, 20, 60, 60));
        g.setColor(new Color(0xCC, 0x33, 0x33));
        g.setStroke(new BasicStroke(3f));
        g.draw(new Ellipse2D.Double(110, 20, 60, 60));
        g.endExport();
    }
}
